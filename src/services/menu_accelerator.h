#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ports/menu.h"

namespace vimlo {

// Parses "Modifier+...+Key" (case-insensitive; CmdOrCtrl and CommandOrControl mean
// Control here). Nullopt for an unknown modifier or key, a repeated modifier or a
// missing key.
std::optional<Accelerator> parseAccelerator(std::string_view text);

// The shortcut as a person reads it, e.g. "Ctrl+Shift+S".
std::string acceleratorLabel(const Accelerator& accelerator);

} // namespace vimlo
