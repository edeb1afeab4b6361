#include "access/label_pattern.h"

namespace vimlo {
namespace {

// Bytes of the UTF-8 character starting at `at`, so that "?" never splits one.
std::size_t characterLength(std::string_view text, std::size_t at) {
    std::size_t length = 1;
    while (at + length < text.size() && length < 4 &&
           (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
        ++length;
    }
    return length;
}

} // namespace

bool matchesLabelPattern(std::string_view pattern, std::string_view label) {
    // Greedy scan that returns to the last "*" on a mismatch: linear in practice and
    // without recursion, whatever the pattern.
    constexpr std::size_t none = std::string_view::npos;
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t star = none;
    std::size_t starLabel = 0;
    while (t < label.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            starLabel = t;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            t += characterLength(label, t);
        } else if (p < pattern.size() && pattern[p] == label[t]) {
            ++p;
            ++t;
        } else if (star != none) {
            p = star + 1;
            starLabel += characterLength(label, starLabel);
            t = starLabel;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace vimlo
