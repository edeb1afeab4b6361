// Z85 both ways: any byte string of a multiple of four bytes survives encoding and decoding,
// and any text that decodes is the one encoding of its bytes.
#include <vector>

#include "access/z85.h"
#include "fuzz_check.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vimlo;
    const std::span<const std::uint8_t> whole(data, size - size % 4);
    const std::string encoded = z85Encode(whole);
    require(encoded.size() == whole.size() / 4 * 5, "five characters per four bytes");
    const auto decoded = z85Decode(encoded);
    require(decoded && std::equal(decoded->begin(), decoded->end(), whole.begin(), whole.end()),
            "encoded bytes decode to themselves");

    const std::string_view text = asText(data, size);
    if (const auto bytes = z85Decode(text)) {
        require(z85Encode(*bytes) == text, "a decodable text is the encoding of its bytes");
    }
    return 0;
}
