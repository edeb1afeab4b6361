#pragma once

#include <string_view>

#include "content/local_origin.h"

namespace vimlo {

// Whether the address names the host of one of the host's schemes in a form other than
// the exact origin the host serves: another scheme (https while the https setting is off),
// a port, userinfo or a trailing dot for http://casement.localhost; another host, a port or
// userinfo for casement://localhost. With the host-per-scheme form such an address reaches
// whatever listens on loopback (every *.localhost name resolves there), never the host, so
// the web view must not load it. An address that does not parse names none of them.
bool isForeignFormOfHostOrigin(std::string_view address, const LocalOrigin& origin);

} // namespace vimlo
