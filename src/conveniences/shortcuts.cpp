/*
 * Turns a key press into a convenience by looking it up in a fixed table, where a row matches only
 * when the key and all three modifiers are equal.
 */
#include "conveniences/shortcuts.h"

#include <array>

namespace vimlo {
namespace {

struct Binding {
    ShortcutKey key;
    bool control;
    bool shift;
    bool alt;
    Convenience convenience;
};

// No two rows share both key and modifiers, so their order does not matter; a new row must keep
// that, since the first match wins.
constexpr std::array<Binding, 13> bindings = {{
    {ShortcutKey::F, true, false, false, Convenience::Find},
    {ShortcutKey::G, true, false, false, Convenience::FindNext},
    {ShortcutKey::G, true, true, false, Convenience::FindPrevious},
    {ShortcutKey::F3, false, false, false, Convenience::FindNext},
    {ShortcutKey::F3, false, true, false, Convenience::FindPrevious},
    {ShortcutKey::P, true, false, false, Convenience::Print},
    {ShortcutKey::R, true, false, false, Convenience::Reload},
    {ShortcutKey::R, true, true, false, Convenience::ReloadBypassingCache},
    {ShortcutKey::F5, false, false, false, Convenience::Reload},
    {ShortcutKey::F5, false, true, false, Convenience::ReloadBypassingCache},
    {ShortcutKey::F5, true, false, false, Convenience::ReloadBypassingCache},
    {ShortcutKey::Left, false, false, true, Convenience::Back},
    {ShortcutKey::Right, false, false, true, Convenience::Forward},
}};

} // namespace

Convenience convenienceFor(const KeyPress& press) {
    // Checked first because the table has no column for it: Super+Ctrl+F would otherwise match the
    // Ctrl+F row.
    if (press.otherModifier) {
        return Convenience::None;
    }
    for (const Binding& binding : bindings) {
        if (binding.key == press.key && binding.control == press.control &&
            binding.shift == press.shift && binding.alt == press.alt) {
            return binding.convenience;
        }
    }
    return Convenience::None;
}

} // namespace vimlo
