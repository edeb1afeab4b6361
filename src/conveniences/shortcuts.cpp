#include "conveniences/shortcuts.h"

#include <array>

namespace vimlo {
namespace {

struct Binding {
    ShortcutKey key;
    bool control;
    bool shift;
    Convenience convenience;
};

constexpr std::array<Binding, 11> bindings = {{
    {ShortcutKey::F, true, false, Convenience::Find},
    {ShortcutKey::G, true, false, Convenience::FindNext},
    {ShortcutKey::G, true, true, Convenience::FindPrevious},
    {ShortcutKey::F3, false, false, Convenience::FindNext},
    {ShortcutKey::F3, false, true, Convenience::FindPrevious},
    {ShortcutKey::P, true, false, Convenience::Print},
    {ShortcutKey::R, true, false, Convenience::Reload},
    {ShortcutKey::R, true, true, Convenience::ReloadBypassingCache},
    {ShortcutKey::F5, false, false, Convenience::Reload},
    {ShortcutKey::F5, false, true, Convenience::ReloadBypassingCache},
    {ShortcutKey::F5, true, false, Convenience::ReloadBypassingCache},
}};

} // namespace

Convenience convenienceFor(const KeyPress& press) {
    if (press.alt) {
        return Convenience::None;
    }
    for (const Binding& binding : bindings) {
        if (binding.key == press.key && binding.control == press.control &&
            binding.shift == press.shift) {
            return binding.convenience;
        }
    }
    return Convenience::None;
}

} // namespace vimlo
