#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ports/predefined_action.h"
#include "ports/window.h"
#include "services/image_resource.h"
#include "services/menu_accelerator.h"
#include "shell/resource_table.h"

namespace vimlo {

enum class MenuKind { Menu, Submenu, Normal, Check, Icon, Predefined };

// What the About item's dialog shows.
struct AboutMetadata {
    std::optional<std::string> name;
    std::optional<std::string> version;
    std::optional<std::string> copyright;
    std::optional<std::string> comments;
    std::optional<std::string> website;
    std::vector<std::string> authors;
};

// A menu, submenu or item in the resource table. The native menus are built from this
// model whenever they are shown or it changes; checking an item updates it here.
class MenuEntry final : public Resource {
  public:
    static std::string kindNameOf() { return "a menu or menu item"; }
    MenuEntry() = default;
    MenuEntry(const MenuEntry&) = delete;
    MenuEntry& operator=(const MenuEntry&) = delete;
    ~MenuEntry() override;

    MenuKind kind = MenuKind::Normal;
    std::string id;
    std::string text;
    bool enabled = true;
    bool checked = false;
    std::optional<Accelerator> accelerator;
    std::shared_ptr<ImageResource> icon;
    PredefinedAction action = PredefinedAction::Separator;
    AboutMetadata about;
    // Menu and Submenu only; change them through insertMenuItems and removeMenuItem,
    // which keep `parent` right.
    std::vector<std::shared_ptr<MenuEntry>> items;
    // The menu that holds this entry. An entry is in one menu at most, as a native menu
    // item is, so every walk through menus visits each entry once.
    MenuEntry* parent = nullptr;

    bool holdsItems() const { return kind == MenuKind::Menu || kind == MenuKind::Submenu; }
    // True when `other` is this entry or lies somewhere below it.
    bool contains(const MenuEntry* other) const;
    // The entry with `wantedId` below this one (depth first), or nullptr.
    std::shared_ptr<MenuEntry> findById(std::string_view wantedId) const;
};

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
