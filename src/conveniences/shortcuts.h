#pragma once

namespace vimlo {

// The keys the engine's conveniences listen to; every other key is Other.
enum class ShortcutKey { F, G, P, R, F3, F5, Left, Right, Other };

struct KeyPress {
    ShortcutKey key = ShortcutKey::Other;
    bool control = false;
    bool shift = false;
    bool alt = false;
    bool otherModifier = false; // Super or Hyper: the key means something else
};

enum class Convenience {
    None,
    Find,
    FindNext,
    FindPrevious,
    Print,
    Reload,
    ReloadBypassingCache,
    Back,
    Forward,
};

// What a key the page left alone asks for: Ctrl+F find, F3 / Ctrl+G and with Shift the
// other way, Ctrl+P print, F5 / Ctrl+R reload and with Shift bypassing the cache, Alt+Left
// and Alt+Right back and forward in the history.
Convenience convenienceFor(const KeyPress& press);

} // namespace vimlo
