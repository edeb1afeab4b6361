/*
 * Maps menu kinds and predefined actions to and from the names pages use, and edits the tree of
 * menu entries. Two constant tables drive the lookups, so a kind or action is known to pages only
 * through its row. The tree has links both ways: a menu's list shares ownership of its items, and
 * each item's parent points back to the menu that holds it. Inserting and removing change both
 * links together, and the depth and single-menu rules rely on parent being right. Window actions
 * are carried out directly on the window that is passed in.
 */
#include "services/menu_model.h"

#include <algorithm>

#include "services/service_args.h"

namespace vimlo {
namespace {

constexpr std::pair<MenuKind, std::string_view> kindNames[] = {
    {MenuKind::Menu, "Menu"},       {MenuKind::Submenu, "Submenu"},
    {MenuKind::Normal, "MenuItem"}, {MenuKind::Check, "Check"},
    {MenuKind::Icon, "Icon"},       {MenuKind::Predefined, "Predefined"},
};

// The name is matched against what a page sends; the text is what people read, so "SelectAll" is
// shown as "Select All".
struct PredefinedName {
    PredefinedAction action;
    std::string_view name;
    std::string_view text;
};

constexpr PredefinedName predefinedNames[] = {
    {PredefinedAction::Separator, "Separator", ""},
    {PredefinedAction::Copy, "Copy", "Copy"},
    {PredefinedAction::Cut, "Cut", "Cut"},
    {PredefinedAction::Paste, "Paste", "Paste"},
    {PredefinedAction::SelectAll, "SelectAll", "Select All"},
    {PredefinedAction::Undo, "Undo", "Undo"},
    {PredefinedAction::Redo, "Redo", "Redo"},
    {PredefinedAction::Minimize, "Minimize", "Minimize"},
    {PredefinedAction::Maximize, "Maximize", "Maximize"},
    {PredefinedAction::Fullscreen, "Fullscreen", "Toggle Full Screen"},
    {PredefinedAction::CloseWindow, "CloseWindow", "Close Window"},
    {PredefinedAction::Quit, "Quit", "Quit"},
    {PredefinedAction::About, "About", "About"},
    {PredefinedAction::Hide, "Hide", "Hide"},
    {PredefinedAction::HideOthers, "HideOthers", "Hide Others"},
    {PredefinedAction::ShowAll, "ShowAll", "Show All"},
    {PredefinedAction::Services, "Services", "Services"},
    {PredefinedAction::BringAllToFront, "BringAllToFront", "Bring All to Front"},
};

// Levels from the deepest entry below `entry` up to it; 1 for an item.
std::size_t heightOf(const MenuEntry& entry) {
    // Starts at 0 so that an entry without items ends at 1; a submenu holding only plain items
    // gives 1 + 1 = 2. The recursion goes no deeper than the menus nest, which insertMenuItems
    // limits.
    std::size_t height = 0;
    for (const auto& item : entry.items) {
        height = std::max(height, heightOf(*item));
    }
    return height + 1;
}

// Levels from `entry` up to the menu above all; 1 for an entry nothing holds.
std::size_t depthOf(const MenuEntry& entry) {
    std::size_t depth = 1;
    for (const MenuEntry* above = entry.parent; above; above = above->parent) {
        ++depth;
    }
    return depth;
}

} // namespace

// The returned view points into the constant table and stays valid; a kind without a row gives an
// empty view.
std::string_view menuKindName(MenuKind kind) {
    for (const auto& [known, name] : kindNames) {
        if (known == kind) {
            return name;
        }
    }
    return {};
}

// The match is exact, case included: "Submenu" is found, "submenu" gives nullopt.
std::optional<MenuKind> menuKindFromName(std::string_view name) {
    for (const auto& [kind, known] : kindNames) {
        if (known == name) {
            return kind;
        }
    }
    return std::nullopt;
}

std::optional<PredefinedAction> predefinedActionFromName(std::string_view name) {
    for (const PredefinedName& known : predefinedNames) {
        if (known.name == name) {
            return known.action;
        }
    }
    return std::nullopt;
}

// About and Quit carry the application's name and are answered before the table is read: with the
// name "Notes", Quit becomes "Quit Notes". A separator has empty text.
std::string predefinedText(PredefinedAction action, std::string_view appName) {
    if (action == PredefinedAction::About) {
        return "About " + std::string(appName);
    }
    if (action == PredefinedAction::Quit) {
        return "Quit " + std::string(appName);
    }
    for (const PredefinedName& known : predefinedNames) {
        if (known.action == action) {
            return std::string(known.text);
        }
    }
    return {};
}

bool predefinedActionAvailable(PredefinedAction action) {
    switch (action) {
    case PredefinedAction::Hide:
    case PredefinedAction::HideOthers:
    case PredefinedAction::ShowAll:
    case PredefinedAction::Services:
    case PredefinedAction::BringAllToFront:
        return false;
    // An action added later counts as available until it is listed above.
    default:
        return true;
    }
}

// All checks run before the first change, so a refused call leaves the menu and the items as they
// were, even if only the last item is at fault.
void insertMenuItems(MenuEntry& menu, std::size_t position,
                     const std::vector<std::shared_ptr<MenuEntry>>& items) {
    if (!menu.holdsItems()) {
        throw invalidArgument("rid",
                              "a " + std::string(menuKindName(menu.kind)) + " holds no items");
    }
    // A position equal to the size is allowed and appends; with 3 items, 3 is accepted and 4 is
    // refused.
    if (position > menu.items.size()) {
        throw invalidArgument("position", "must be at most " + std::to_string(menu.items.size()));
    }
    const std::size_t depth = depthOf(menu);
    for (const auto& item : items) {
        if (item->kind == MenuKind::Menu) {
            throw invalidArgument("items", "a Menu cannot be an item; use a Submenu");
        }
        // The parent test below cannot catch this case: if A holds B and nothing holds A,
        // inserting A into B finds no parent on A, yet would close a loop that the walks up and
        // down the tree never leave.
        if (item->contains(&menu)) {
            throw invalidArgument("items", "a submenu cannot contain itself");
        }
        // The parent shows an item that is already in a menu. The count catches the same entry
        // listed twice in this call, since no parent is set until the checks are over.
        if (item->parent || std::count(items.begin(), items.end(), item) > 1) {
            throw invalidArgument("items", "an item is in one menu at most; remove it first");
        }
        // A menu at depth 15 takes a plain item (15 + 1 = 16) but not a submenu with an item in it
        // (15 + 2 = 17).
        if (depth + heightOf(*item) > maxMenuDepth) {
            throw invalidArgument("items", "menus nest at most " + std::to_string(maxMenuDepth) +
                                               " levels deep");
        }
    }
    menu.items.insert(menu.items.begin() + std::ptrdiff_t(position), items.begin(), items.end());
    for (const auto& item : items) {
        item->parent = &menu;
    }
}

std::shared_ptr<MenuEntry> removeMenuItem(MenuEntry& menu, std::size_t position) {
    // Copying the pointer before the erase keeps the entry alive for the caller; at() throws
    // std::out_of_range when the position is past the end.
    auto removed = menu.items.at(position);
    menu.items.erase(menu.items.begin() + std::ptrdiff_t(position));
    // Without this the entry could not be inserted again, because insertMenuItems refuses an item
    // that has a parent.
    removed->parent = nullptr;
    return removed;
}

bool runWindowAction(Window& window, const MenuEntry& entry) {
    switch (entry.action) {
    case PredefinedAction::Minimize:
        window.minimize();
        return true;
    case PredefinedAction::Maximize:
        window.toggleMaximize();
        return true;
    case PredefinedAction::Fullscreen:
        window.setFullscreen(!window.isFullscreen());
        return true;
    case PredefinedAction::CloseWindow:
        window.requestClose();
        return true;
    // The metadata is read from the entry, which is why the function takes the entry and not just
    // its action.
    case PredefinedAction::About:
        window.showAbout(entry.about);
        return true;
    default:
        return false;
    }
}

} // namespace vimlo
