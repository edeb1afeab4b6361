#pragma once

#include <string_view>

#include "content/local_origin.h"

namespace vimlo {

enum class PageOrigin { Local, Remote };

// A page is local only when its origin is exactly one the host serves: the local origin,
// the bridge scheme's origin (both in the form the window's https setting gives), or the
// window's application address; scheme, host and port equal (the scheme's default port
// may be written), and no userinfo. Anything else, including an address that does not
// parse or is empty, is remote.
PageOrigin classifyPageOrigin(std::string_view pageUrl, const LocalOrigin& origin,
                              std::string_view applicationUrl);

} // namespace vimlo
