#pragma once

#include <string_view>

#include "content/local_origin.h"

namespace vimlo {

enum class PageOrigin { Local, Remote };

// A page is local when its address lies on the local origin (taken in the page's own
// http/https form), under the window's application address (same scheme, host and
// port), or on the origin of a scheme the host serves (the content and bridge schemes).
// Anything else, including an address that does not parse or is empty, is remote.
PageOrigin classifyPageOrigin(std::string_view pageUrl, const LocalOrigin& origin,
                              std::string_view applicationUrl);

} // namespace vimlo
