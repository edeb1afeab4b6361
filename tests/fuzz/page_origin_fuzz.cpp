// Origin classification and the address parser under it, for both origin forms: only an
// address that parses can be local, and another form of the host's own origins, which the
// Windows web view refuses to load, is never local.
#include "access/page_origin.h"
#include "content/foreign_origin_form.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "http/url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vimlo;
    const std::string_view address = asText(data, size);
    const std::optional<Url> url = parseAbsoluteUrl(address);
    for (const LocalOrigin origin : {LocalOrigin{OriginStyle::HostPerScheme, false},
                                     LocalOrigin{OriginStyle::HostPerScheme, true},
                                     LocalOrigin{OriginStyle::CustomScheme, false}}) {
        const bool foreign = isForeignFormOfHostOrigin(address, origin);
        require(!foreign || url.has_value(), "only an address that parses is a foreign form");
        for (const std::string& application :
             {origin.firstAddress(), std::string("https://app.example:8443/")}) {
            if (classifyPageOrigin(address, origin, application) == PageOrigin::Local) {
                require(url.has_value() && !url->hasUserinfo,
                        "only an address that parses, without userinfo, is local");
                require(!foreign, "a foreign form of the host's origins is never local");
            }
        }
    }
    return 0;
}
