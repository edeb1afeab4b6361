// A notification's title and body as the page wrote them (first line: the title, the rest:
// the body): plain, short text that hides nothing, and escaped markup without a tag.
#include "fuzz_input.h"
#include "fuzz_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vimlo;
    const std::vector<std::string_view> fields = splitFields(asText(data, size), 2);
    const std::string title = notificationTitle("", fields[0]);
    const std::string body = notificationBody(fields[1]);
    requireShownSafely(title, notificationTitleLength, false);
    requireShownSafely(body, notificationBodyLength, true);
    const std::string site = notificationTitle("service.example", fields[0]);
    require(site.starts_with("service.example: "), "the title names the site first");
    const std::string markup = escapedMarkup(body);
    require(markup.find_first_of("<>") == std::string::npos, "escaped markup has no tag");
    require(isValidUtf8(markup), "escaped markup is well-formed UTF-8");
    return 0;
}
