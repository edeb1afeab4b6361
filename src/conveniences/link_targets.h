#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vimlo {

// The scheme of a link the web view does not show but another program of the desktop may
// open (mailto:, tel:, sms:, …), lower-cased; nullopt for the engine's own schemes (web
// addresses, about:, data:, blob:), for the program's own schemes, and for file: and
// javascript:, which are never handed to another program, and for text that is no address.
std::optional<std::string> otherProgramScheme(std::string_view address);

} // namespace vimlo
