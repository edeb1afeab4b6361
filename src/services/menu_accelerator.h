#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vimlo {

// A keyboard shortcut of a menu item, e.g. "CmdOrCtrl+Shift+S". `key` is the key's X
// keysym name ("s", "F5", "Return", "plus"), which every toolkit here can look up.
struct Accelerator {
    bool control = false;
    bool alt = false;
    bool shift = false;
    bool super = false;
    std::string key;

    bool operator==(const Accelerator&) const = default;
};

// Parses "Modifier+...+Key" (case-insensitive; CmdOrCtrl and CommandOrControl mean
// Control here). Nullopt for an unknown modifier or key, a repeated modifier or a
// missing key.
std::optional<Accelerator> parseAccelerator(std::string_view text);

// The shortcut as a person reads it, e.g. "Ctrl+Shift+S".
std::string acceleratorLabel(const Accelerator& accelerator);

} // namespace vimlo
