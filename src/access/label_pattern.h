#pragma once

#include <string_view>

namespace vimlo {

// Shell-style wildcard match over the whole label, case-sensitive: "*" stands for any run
// of characters (also none), "?" for exactly one character; everything else for itself.
bool matchesLabelPattern(std::string_view pattern, std::string_view label);

} // namespace vimlo
