// Origin classification and the address parser under it, for both origin forms: only an
// address that parses can be local, and parsed schemes are lower case.
#include <algorithm>

#include "access/page_origin.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "http/url.h"

namespace vimlo {
namespace {

bool isLowerCase(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

} // namespace
} // namespace vimlo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vimlo;
    const std::string_view address = asText(data, size);
    const std::optional<Url> url = parseAbsoluteUrl(address);
    if (url) {
        require(!url->scheme.empty(), "a parsed address has a scheme");
        require(isLowerCase(url->scheme), "the scheme is lower case");
        url->effectivePort();
    }
    for (const LocalOrigin origin : {LocalOrigin{OriginStyle::HostPerScheme, false},
                                     LocalOrigin{OriginStyle::HostPerScheme, true},
                                     LocalOrigin{OriginStyle::CustomScheme, false}}) {
        for (const std::string& application :
             {origin.firstAddress(), std::string("https://app.example:8443/")}) {
            if (classifyPageOrigin(address, origin, application) == PageOrigin::Local) {
                require(url.has_value(), "only an address that parses is local");
            }
        }
    }
    return 0;
}
