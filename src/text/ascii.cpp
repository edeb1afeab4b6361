/*
 * Lowers and compares text byte by byte through the single-character toAsciiLower, independent of
 * the locale.
 */
#include "text/ascii.h"

#include <algorithm>

namespace vimlo {

std::string toAsciiLower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return toAsciiLower(c); });
    return out;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return toAsciiLower(x) == toAsciiLower(y);
           });
}

} // namespace vimlo
