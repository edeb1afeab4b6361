// The header text of every answer the host gives an engine: a value that is not header
// text is left out, so no value can add a line (a header of its own) to the block, and
// every status has a reason phrase.
// Input: a status number on the first line, then one "name: value" header per line; the
// value is percent-decoded, so that it can hold line feeds, carriage returns and any byte.
#include <algorithm>
#include <charconv>
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "http/header_text.h"
#include "text/percent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vimlo;
    std::string_view text = asText(data, size);
    const std::vector<std::string_view> parts = splitFields(text, 2);
    int status = 0;
    std::from_chars(parts[0].data(), parts[0].data() + parts[0].size(), status);
    require(!reasonPhrase(status).empty(), "every status has a reason phrase");

    HeaderList headers;
    std::string expected;
    for (std::string_view rest = parts[1]; !rest.empty();) {
        const std::string_view line = rest.substr(0, rest.find('\n'));
        rest.remove_prefix(std::min(rest.size(), line.size() + 1));
        const std::size_t colon = line.find(": ");
        Header header{std::string(line.substr(0, colon)),
                      colon == std::string_view::npos ? "" : percentDecode(line.substr(colon + 2))};
        const bool isText = std::all_of(header.value.begin(), header.value.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte == '\t' || (byte >= 0x20 && byte <= 0x7E);
        });
        require(isHeaderText(header.value) == isText, "header text is tab and visible ASCII");
        if (isText) {
            expected += header.name + ": " + header.value + "\n";
        }
        headers.push_back(std::move(header));
    }
    require(headerBlock(headers) == expected,
            "the block holds one line per header whose value is text, in order");
    return 0;
}
