/*
 * ASCII-only case folding: bytes outside A to Z, including those of UTF-8 sequences, pass
 * unchanged.
 */
#pragma once

#include <string>
#include <string_view>

namespace vimlo {

constexpr char toAsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

std::string toAsciiLower(std::string_view text);

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace vimlo
