#pragma once

#include <string>
#include <string_view>

namespace vimlo {

// The content store's key of a path: segments split at "/" and "\", empty and "."
// segments dropped, ".." kept, joined under a leading "/" ("" gives "/").
std::string contentKey(std::string_view path);

} // namespace vimlo
