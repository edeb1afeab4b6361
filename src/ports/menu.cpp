/*
 * Searches a menu tree by recursion and detaches children when their menu goes away.
 */
#include "ports/menu.h"

#include <algorithm>

namespace vimlo {

// Items are shared and may outlive this menu; clearing `parent` keeps them from pointing at a
// destroyed entry.
MenuEntry::~MenuEntry() {
    for (const auto& item : items) {
        item->parent = nullptr;
    }
}

// Compares addresses, not ids, so a null `other` is never found.
bool MenuEntry::contains(const MenuEntry* other) const {
    if (other == this) {
        return true;
    }
    return std::any_of(items.begin(), items.end(),
                       [other](const auto& item) { return item->contains(other); });
}

std::shared_ptr<MenuEntry> MenuEntry::findById(std::string_view wantedId) const {
    // An item is tested before its own children, and those before its next sibling, so the first
    // match in that order wins if ids repeat.
    for (const auto& item : items) {
        if (item->id == wantedId) {
            return item;
        }
        if (auto found = item->findById(wantedId)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace vimlo
