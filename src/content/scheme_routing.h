#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "content/local_origin.h"

namespace vimlo {

// How engine requests reach the host's schemes. With the host-per-scheme form a scheme
// is a host under the origin's scheme ("http://casement.localhost"), so the engine's
// addresses are rewritten into the handler form ("casement://localhost"); with the
// custom-scheme form the engine's addresses already are in handler form.

// The engine's request filter for a scheme: "http://casement.*" ("casement://*" for the
// custom-scheme form).
std::string requestFilterPattern(const LocalOrigin& origin, std::string_view schemeName);

// The scheme among `schemeNames` whose prefix ("http://casement." or "casement://") the
// address starts with; nullopt when none does.
std::optional<std::string_view> routeScheme(std::string_view address, const LocalOrigin& origin,
                                            std::span<const std::string_view> schemeNames);

// The address with every occurrence of the scheme's prefix replaced by "<name>://":
// "http://casement.localhost/p?q" becomes "casement://localhost/p?q".
std::string rewriteForHandler(std::string_view address, const LocalOrigin& origin,
                              std::string_view schemeName);

} // namespace vimlo
