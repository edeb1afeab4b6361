#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ports/image_resource.h"
#include "ports/predefined_action.h"
#include "ports/resource.h"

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

} // namespace vimlo
