#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ports/menu.h"
#include "ports/window.h"
#include "services/menu_accelerator.h"

namespace vimlo {

// What activated items do: page items are reported, predefined ones are acted on by the
// window's owner (editing commands to the web view, Minimize/Maximize/Fullscreen/
// CloseWindow to the window, Quit to the app, About as a dialog).
struct MenuActions {
    std::function<void(const MenuEntry&)> activated;
    std::function<void(const MenuEntry&)> predefined;
};

// Carries out a predefined item that acts on its window (minimise, maximise, full screen,
// close, About); false for the others (Quit, the editing commands), which the host
// carries out.
bool runWindowAction(Window& window, const MenuEntry& entry);

// Names pages use for kinds and predefined items.
std::string_view menuKindName(MenuKind kind);
std::optional<MenuKind> menuKindFromName(std::string_view name);
std::optional<PredefinedAction> predefinedActionFromName(std::string_view name);
// The text a predefined item shows when the page gives none.
std::string predefinedText(PredefinedAction action, std::string_view appName);
// Whether the action does something on Linux and Windows (the others belong to macOS).
bool predefinedActionAvailable(PredefinedAction action);

// Menus nest at most this deep (a Menu, then submenus): every walk through a menu is
// bounded, so no page can build a chain that overflows the stack.
inline constexpr std::size_t maxMenuDepth = 16;

// Inserts `items` into `menu` at `position`. Throws CallError when `menu` holds no
// items, a Menu would be nested, an item would contain its own menu, the menus would
// nest deeper than maxMenuDepth, an item is in a menu already, or the position is past
// the end.
void insertMenuItems(MenuEntry& menu, std::size_t position,
                     const std::vector<std::shared_ptr<MenuEntry>>& items);
// Takes the item at `position` out of `menu` and returns it.
std::shared_ptr<MenuEntry> removeMenuItem(MenuEntry& menu, std::size_t position);

} // namespace vimlo
