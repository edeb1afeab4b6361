/*
 * Lets pages build, change and show native menus through named commands. A command reads its JSON
 * arguments, finds entries by resource id or makes new ones from options, and works on the shared
 * tree of entries. New entries stay out of the resource table until their call has passed its
 * checks; then they are entered together, counted against the caller's web view. Commands that
 * change an entry or a menu's items finish by asking the open windows to refresh, so the model has
 * to be complete by then.
 */
#include "services/service_factories.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "services/menu_model.h"
#include "services/service_args.h"

namespace vimlo {
namespace {

// The id is looked up in the table, where 0 means the entry has none; the page then gets a null
// rid. An entry made in the same call must be kept before it is described.
nlohmann::json describe(const ResourceTable& resources, const MenuEntry& entry) {
    const ResourceId rid = resources.idOf(&entry);
    return {{"rid", rid ? nlohmann::json(rid) : nlohmann::json()},
            {"id", entry.id},
            {"kind", menuKindName(entry.kind)}};
}

// A field the page leaves out stays unset, which setPredefined relies on when it decides whether
// to fill in the application's own name. One author that is not a string fails the whole call.
AboutMetadata aboutFrom(const nlohmann::json& options) {
    AboutMetadata about;
    about.name = optionalText(options, "name");
    about.version = optionalText(options, "version");
    about.copyright = optionalText(options, "copyright");
    about.comments = optionalText(options, "comments");
    about.website = optionalText(options, "website");
    if (const nlohmann::json* authors = findArg(options, "authors")) {
        if (!authors->is_array()) {
            throw invalidArgument("authors", "expected an array of strings");
        }
        for (const nlohmann::json& author : *authors) {
            if (!author.is_string()) {
                throw invalidArgument("authors", "expected an array of strings");
            }
            about.authors.push_back(author.get<std::string>());
        }
    }
    return about;
}

// Native menus that pages build from items in the resource table.
class MenuService final : public CommandTableService {
  public:
    // The handlers capture this, so the service has to stay at one address for as long as they can
    // be called.
    MenuService(const AppConfig& config, ResourceTable& resources, const WindowTable& windows)
        : config_(config), resources_(resources), windows_(windows) {
        add("new", [this](const Call& call) {
            const nlohmann::json& args = jsonArgs(call);
            const auto kind = menuKindFromName(requiredText(args, "kind"));
            if (!kind) {
                throw invalidArgument("kind", "must be Menu, Submenu, MenuItem, Check, Icon or "
                                              "Predefined");
            }
            const nlohmann::json* options = findArg(args, "options");
            // Without options the entry gets the defaults, except for Predefined, where create
            // throws because "item" is required.
            const auto entry = create(*kind, options ? *options : nlohmann::json::object());
            // Has to come before describe, which reads the new id from the table. Items made from
            // nested options are entered here too, each with an id of its own.
            keep(call, unkept({entry}));
            return CallResult::success(describe(resources_, *entry));
        });
        add("create_default", [this](const Call& call) {
            const auto menu = createDefault();
            // The whole tree needs room in the quota: 1 menu, 5 submenus and 16 items make 22
            // resources. Only the menu is described in the answer; the rest can be reached through
            // "items".
            keep(call, unkept({menu}));
            return CallResult::success(describe(resources_, *menu));
        });
        add("append", [this](const Call& call) {
            const auto menu = entryArg(call);
            // The current size as position puts the new items after the last one. An entry that
            // cannot hold items is refused further down, in insertMenuItems.
            insert(call, *menu, menu->items.size(), itemsArg(jsonArgs(call)));
            return CallResult::success(nullptr);
        });
        add("prepend", [this](const Call& call) {
            insert(call, *entryArg(call), 0, itemsArg(jsonArgs(call)));
            return CallResult::success(nullptr);
        });
        add("insert", [this](const Call& call) {
            const auto menu = entryArg(call);
            const std::uint32_t position = requiredUnsigned(jsonArgs(call), "position");
            // The position is checked by insertMenuItems, which throws when it is past the end,
            // unlike "remove_at" below.
            insert(call, *menu, position, itemsArg(jsonArgs(call)));
            return CallResult::success(nullptr);
        });
        add("remove", [this](const Call& call) {
            const auto menu = entryArg(call);
            const auto item = itemRef(requiredValue(jsonArgs(call), "item"), "item");
            // Entries are compared by pointer, so the item has to be named by its rid; options
            // would describe a new entry, which this menu does not hold.
            const auto found = std::find(menu->items.begin(), menu->items.end(), item);
            if (found == menu->items.end()) {
                throw invalidArgument("item", "the item is not in this menu");
            }
            // Only the link to the menu is cut. The entry's place in the resource table is not
            // touched here, so its rid can be used to insert it elsewhere.
            removeMenuItem(*menu, std::size_t(found - menu->items.begin()));
            changed();
            return CallResult::success(nullptr);
        });
        add("remove_at", [this](const Call& call) {
            const auto menu = entryArg(call);
            const std::uint32_t position = requiredUnsigned(jsonArgs(call), "position");
            // A position past the end is answered with null and changes nothing: with 3 items, 2
            // removes the last and 3 does nothing. It also keeps at() in removeMenuItem from
            // throwing.
            if (position >= menu->items.size()) {
                return CallResult::success(nullptr);
            }
            const auto removed = removeMenuItem(*menu, position);
            changed();
            return CallResult::success(describe(resources_, *removed));
        });
        add("items", [this](const Call& call) {
            nlohmann::json list = nlohmann::json::array();
            // For an entry that cannot hold items the list is empty, not an error.
            for (const auto& item : entryArg(call)->items) {
                list.push_back(describe(resources_, *item));
            }
            return CallResult::success(list);
        });
        add("get", [this](const Call& call) {
            const auto found = entryArg(call)->findById(requiredText(call, "id"));
            // An id that is not found answers null and does not fail the call.
            return CallResult::success(found ? describe(resources_, *found) : nlohmann::json());
        });
        add("text", [this](const Call& call) { return CallResult::success(entryArg(call)->text); });
        add("set_text", [this](const Call& call) {
            entryArg(call)->text = requiredText(call, "text");
            changed();
            return CallResult::success(nullptr);
        });
        add("is_enabled",
            [this](const Call& call) { return CallResult::success(entryArg(call)->enabled); });
        add("set_enabled", [this](const Call& call) {
            entryArg(call)->enabled = requiredFlag(jsonArgs(call), "enabled");
            changed();
            return CallResult::success(nullptr);
        });
        add("set_accelerator", [this](const Call& call) {
            const auto entry = entryArg(call);
            // Leaving out "accelerator" removes the shortcut. Text that does not parse throws
            // before the assignment, so the old shortcut stays.
            entry->accelerator = acceleratorArg(jsonArgs(call));
            changed();
            return CallResult::success(nullptr);
        });
        add("is_checked", [this](const Call& call) {
            return CallResult::success(entryArg(call, MenuKind::Check)->checked);
        });
        add("set_checked", [this](const Call& call) {
            // Asking for a Check makes the call fail for other kinds, so a checked state is not
            // set on an entry that does not show one.
            entryArg(call, MenuKind::Check)->checked = requiredFlag(jsonArgs(call), "checked");
            changed();
            return CallResult::success(nullptr);
        });
        add("set_icon", [this](const Call& call) {
            const auto entry = entryArg(call, MenuKind::Icon);
            // Leaving out "icon" clears the image, as iconArg then gives a null pointer.
            entry->icon = iconArg(jsonArgs(call));
            changed();
            return CallResult::success(nullptr);
        });
        add("set_as_window_menu", [this](const Call& call) {
            const auto menu = entryArg(call, MenuKind::Menu);
            Window& window = windowArg(call);
            // Read before setMenu replaces it, so that the page can be told which menu was there;
            // null when there was none.
            const auto previous = window.menu();
            window.setMenu(menu);
            return CallResult::success(previous ? describe(resources_, *previous)
                                                : nlohmann::json());
        });
        add("set_as_app_menu", [this](const Call& call) {
            const auto menu = entryArg(call, MenuKind::Menu);
            // The stored menu lets the next call name the one it replaces; the first call answers
            // null.
            const auto previous = std::exchange(appMenu_, menu);
            // Reaches the windows open at the time of the call, including any that were given a
            // menu of their own by "set_as_window_menu".
            for (const auto& open : windows_.all()) {
                open->window().setMenu(menu);
            }
            return CallResult::success(previous ? describe(resources_, *previous)
                                                : nlohmann::json());
        });
        add("popup", [this](const Call& call) {
            const auto menu = entryArg(call);
            // Two kinds can pop up, so this asks what the entry can do and does not pass one
            // expected kind to entryArg.
            if (!menu->holdsItems()) {
                throw invalidArgument("rid", "only a Menu or Submenu pops up");
            }
            Window& window = windowArg(call);
            // Stays empty when the page gives no "at", which leaves the place to the window. The
            // coordinates are signed, so negative ones are accepted.
            std::optional<PhysicalPosition> at;
            if (findArg(jsonArgs(call), "at")) {
                const nlohmann::json& point = requiredObject(jsonArgs(call), "at");
                at = PhysicalPosition{requiredSigned(point, "x"), requiredSigned(point, "y")};
            }
            window.popupMenu(menu, at);
            return CallResult::success(nullptr);
        });
        // Menus for the macOS application object: other systems have no such thing.
        add("set_as_windows_menu_for_nsapp", [this](const Call& call) {
            // The entry itself is not used, but looking it up still makes a wrong rid or kind fail
            // as it does in the other commands.
            entryArg(call);
            return CallResult::success(nullptr);
        });
        add("set_as_help_menu_for_nsapp", [this](const Call& call) {
            entryArg(call);
            return CallResult::success(nullptr);
        });
    }

    std::string_view name() const override { return "menu"; }

  private:
    // The result refers into args and is valid only as long as args is.
    static const nlohmann::json& requiredValue(const nlohmann::json& args, std::string_view name) {
        const nlohmann::json* value = findArg(args, name);
        if (!value) {
            throw invalidArgument(name, "a value is required");
        }
        return *value;
    }

    static bool requiredFlag(const nlohmann::json& args, std::string_view name) {
        const auto flag = optionalFlag(args, name);
        // Tests whether a value was given, not whether it is true: an explicit false passes and is
        // returned.
        if (!flag) {
            throw invalidArgument(name, "a value is required");
        }
        return *flag;
    }

    // Keeps two cases apart that parseAccelerator's nullopt alone would not: no text means no
    // shortcut, while text that does not parse, such as "Shift+Shift+S" with its repeated
    // modifier, is an error.
    static std::optional<Accelerator> acceleratorArg(const nlohmann::json& args) {
        const auto text = optionalText(args, "accelerator");
        if (!text) {
            return std::nullopt;
        }
        auto accelerator = parseAccelerator(*text);
        if (!accelerator) {
            throw invalidArgument("accelerator", "not a shortcut: \"" + *text + "\"");
        }
        return accelerator;
    }

    std::shared_ptr<ImageResource> iconArg(const nlohmann::json& args) const {
        const auto rid = optionalUnsigned(args, "icon");
        return rid ? resources_.get<ImageResource>(*rid, "icon") : nullptr;
    }

    // The entry named by "rid"; when "kind" is given (or `expected` is), it must
    // match.
    std::shared_ptr<MenuEntry> entryArg(const Call& call,
                                        std::optional<MenuKind> expected = std::nullopt) const {
        const nlohmann::json& args = jsonArgs(call);
        auto entry = resources_.get<MenuEntry>(requiredUnsigned(args, "rid"), "rid");
        // Catches a page whose idea of the entry is out of step: a rid that belongs to a Check,
        // sent with the kind "Submenu", is refused with the real kind in the message.
        if (const auto kind = optionalText(args, "kind")) {
            if (menuKindName(entry->kind) != *kind) {
                throw invalidArgument("kind", "the resource is a " +
                                                  std::string(menuKindName(entry->kind)));
            }
        }
        // Needed besides the check above, since that one only compares the page's claim with the
        // entry: "set_checked" on a MenuItem correctly sent as "MenuItem" passes there and fails
        // here.
        if (expected && entry->kind != *expected) {
            throw invalidArgument("rid",
                                  "expected a " + std::string(menuKindName(*expected)) + " item");
        }
        return entry;
    }

    // An item given by rid (a number, {rid} or [rid, kind]) or as the options of
    // a new one.
    std::shared_ptr<MenuEntry> itemRef(const nlohmann::json& value, std::string_view name) {
        if (value.is_number()) {
            // requiredUnsigned reads from an object, so the bare number is wrapped in one under
            // the argument's name; an error then names the argument the page sent.
            return resources_.get<MenuEntry>(requiredUnsigned({{name, value}}, name), name);
        }
        // Only the first element is used; the kind beside it is not compared with the entry.
        if (value.is_array() && !value.empty()) {
            return itemRef(value[0], name);
        }
        if (!value.is_object()) {
            throw invalidArgument(name, "expected an item: its rid or its options");
        }
        // A rid wins over any options beside it: {rid: 7, text: "x"} gives entry 7 and leaves its
        // text alone.
        if (findArg(value, "rid")) {
            return resources_.get<MenuEntry>(requiredUnsigned(value, "rid"), name);
        }
        // The new entry is not in the resource table yet; the command has to pass it through
        // unkept and keep.
        return create(inferredKind(value), value);
    }

    static MenuKind inferredKind(const nlohmann::json& options) {
        // A stated kind wins over the fields. "Menu" is a known name here as well, and is turned
        // down later, when insertMenuItems is asked to nest it.
        if (const auto kind = optionalText(options, "kind")) {
            const auto known = menuKindFromName(*kind);
            if (!known) {
                throw invalidArgument("kind", "unknown item kind \"" + *kind + "\"");
            }
            return *known;
        }
        // The order of these tests settles options that fit several kinds: {items: [], icon: 3} is
        // a Submenu, and {checked: true, icon: 3} is a Check whose icon create does not read.
        if (findArg(options, "items")) {
            return MenuKind::Submenu;
        }
        if (findArg(options, "item")) {
            return MenuKind::Predefined;
        }
        if (findArg(options, "checked")) {
            return MenuKind::Check;
        }
        if (findArg(options, "icon")) {
            return MenuKind::Icon;
        }
        return MenuKind::Normal;
    }

    std::vector<std::shared_ptr<MenuEntry>> itemsArg(const nlohmann::json& args) {
        const nlohmann::json& items = requiredValue(args, "items");
        std::vector<std::shared_ptr<MenuEntry>> list;
        // An array can be a list or a single item in the form [rid, kind]: [5, "Check"] is one
        // item, [5, 6] is two. No valid list is lost by this, since itemRef refuses a bare string
        // as an item. An empty array gives an empty list.
        if (items.is_array() &&
            !(items.size() == 2 && items[0].is_number() && items[1].is_string())) {
            for (const nlohmann::json& item : items) {
                list.push_back(itemRef(item, "items"));
            }
        } else {
            list.push_back(itemRef(items, "items"));
        }
        return list;
    }

    // Works from the inside out: nested items are built through itemRef, which calls back into
    // this method, before the entry takes them in. Nothing is entered into the resource table
    // here.
    std::shared_ptr<MenuEntry> create(MenuKind kind, const nlohmann::json& options) {
        if (!options.is_object()) {
            throw invalidArgument("options", "expected an object");
        }
        auto entry = std::make_shared<MenuEntry>();
        entry->kind = kind;
        // The counter moves on even when the page gives an id, because the fallback is built
        // either way: after a first entry with the id "a", the next one without an id gets number
        // 2.
        entry->id =
            optionalText(options, "id").value_or("casement-menu-" + std::to_string(++made_));
        entry->enabled = optionalFlag(options, "enabled").value_or(true);
        entry->accelerator = acceleratorArg(options);
        // State that belongs to one kind is read only for that kind; the same field in the options
        // of another kind is ignored.
        if (kind == MenuKind::Check) {
            entry->checked = optionalFlag(options, "checked").value_or(false);
        }
        if (kind == MenuKind::Icon) {
            entry->icon = iconArg(options);
        }
        // Must run before the text is set, because the default text depends on the action chosen
        // here.
        if (kind == MenuKind::Predefined) {
            setPredefined(*entry, requiredValue(options, "item"));
        }
        // Text from the page wins, even for a predefined item. Without it a predefined item takes
        // its usual wording and the other kinds stay blank.
        entry->text =
            optionalText(options, "text")
                .value_or(kind == MenuKind::Predefined ? predefinedText(entry->action, appName())
                                                       : "");
        if (entry->holdsItems()) {
            if (const nlohmann::json* items = findArg(options, "items")) {
                if (!items->is_array()) {
                    throw invalidArgument("items", "expected an array of items");
                }
                std::vector<std::shared_ptr<MenuEntry>> children;
                for (const nlohmann::json& item : *items) {
                    children.push_back(itemRef(item, "items"));
                }
                // Also checks the depth at each level as the tree grows: the new entry has no
                // parent and so a depth of 1, which leaves room for children up to 15 levels high.
                insertMenuItems(*entry, 0, children);
            }
        }
        return entry;
    }

    // The entries, and the items they hold, that are not in the resource table yet: made
    // by this call. Items come before the entry that holds them.
    std::vector<std::shared_ptr<MenuEntry>>
    unkept(const std::vector<std::shared_ptr<MenuEntry>>& entries) const {
        std::vector<std::shared_ptr<MenuEntry>> fresh;
        // A std::function, because the lambda calls itself by name. The recursion is bounded by
        // the depth insertMenuItems allows.
        const std::function<void(const std::shared_ptr<MenuEntry>&)> collect =
            [&](const std::shared_ptr<MenuEntry>& entry) {
                // Stops at an entry that already has an id, without looking at its items, and at
                // one already collected, so nothing is counted twice against the quota.
                if (resources_.idOf(entry.get()) != 0 ||
                    std::find(fresh.begin(), fresh.end(), entry) != fresh.end()) {
                    return;
                }
                for (const auto& item : entry->items) {
                    collect(item);
                }
                // Added after its items: a new submenu with two new items gives item, item,
                // submenu.
                fresh.push_back(entry);
            };
        for (const auto& entry : entries) {
            collect(entry);
        }
        return fresh;
    }

    // Enters the entries a call made into the resource table once the call has succeeded,
    // so that a call that fails halfway leaves nothing behind; all of them, or none when
    // they would take the caller's web view past its quota.
    void keep(const Call& call, const std::vector<std::shared_ptr<MenuEntry>>& fresh) {
        // Asks for room for the whole set before the first add; checking one by one could stop
        // with part of a tree entered.
        resources_.requireRoom(call.webviewLabel, fresh.size(), 0);
        for (const auto& entry : fresh) {
            resources_.add(entry, call.webviewLabel);
        }
    }

    // Inserts items a call names or makes into `menu`; nothing changes when they would take
    // the caller's web view past its quota.
    void insert(const Call& call, MenuEntry& menu, std::size_t position,
                const std::vector<std::shared_ptr<MenuEntry>>& items) {
        const auto fresh = unkept(items);
        // Asked before the menu changes, because keep comes after the insertion, and a refusal
        // there would leave the menu holding entries without ids. The count is the same both
        // times.
        resources_.requireRoom(call.webviewLabel, fresh.size(), 0);
        insertMenuItems(menu, position, items);
        keep(call, fresh);
        // Last, when the items are in place and have their ids.
        changed();
    }

    // Takes a plain name such as "Copy", or an object whose only key is "About" and whose value
    // holds the dialog's metadata.
    void setPredefined(MenuEntry& entry, const nlohmann::json& item) {
        std::string name;
        if (item.is_string()) {
            name = item.get<std::string>();
        } else if (item.is_object() && item.size() == 1 && item.begin().key() == "About") {
            name = "About";
            // A value that is not an object, such as null, still makes an About item, with the
            // application's own details filled in below.
            if (item.begin()->is_object()) {
                entry.about = aboutFrom(*item.begin());
            }
        } else {
            throw invalidArgument("item", "expected a predefined item name or {About: {...}}");
        }
        const auto action = predefinedActionFromName(name);
        if (!action) {
            throw invalidArgument("item", "unknown predefined item \"" + name + "\"");
        }
        entry.action = *action;
        // The name decides: metadata that has one is left as the page gave it, even if it lacks a
        // version.
        if (*action == PredefinedAction::About && !entry.about.name) {
            entry.about.name = appName();
            entry.about.version = config_.version;
        }
    }

    // Makes an item without page options, for the default menu. It does not go through
    // setPredefined, so it fills in the About metadata itself.
    std::shared_ptr<MenuEntry> predefined(PredefinedAction action) {
        auto entry = std::make_shared<MenuEntry>();
        entry->kind = MenuKind::Predefined;
        entry->id = "casement-menu-" + std::to_string(++made_);
        entry->action = action;
        entry->text = predefinedText(action, appName());
        if (action == PredefinedAction::About) {
            entry->about.name = appName();
            entry->about.version = config_.version;
        }
        return entry;
    }

    std::shared_ptr<MenuEntry> submenu(std::string text,
                                       std::vector<std::shared_ptr<MenuEntry>> items) {
        auto entry = std::make_shared<MenuEntry>();
        entry->kind = MenuKind::Submenu;
        entry->id = "casement-menu-" + std::to_string(++made_);
        entry->text = std::move(text);
        // The items' parent pointers refer to the entry on the heap, so they stay right when the
        // shared pointer is returned.
        insertMenuItems(*entry, 0, items);
        return entry;
    }

    // The usual menu bar: File, Edit, View, Window and Help.
    std::shared_ptr<MenuEntry> createDefault() {
        using A = PredefinedAction;
        auto menu = std::make_shared<MenuEntry>();
        menu->kind = MenuKind::Menu;
        // The bar takes its number first, then items before the submenu that holds them: on a
        // fresh service the bar is 1, File's three items are 2 to 4 and File itself is 5.
        menu->id = "casement-menu-" + std::to_string(++made_);
        // Close Window and the separators appear more than once, each time as a new entry, because
        // an entry can be in one menu only.
        insertMenuItems(
            *menu, 0,
            {
                submenu("File", {predefined(A::CloseWindow), predefined(A::Separator),
                                 predefined(A::Quit)}),
                submenu("Edit", {predefined(A::Undo), predefined(A::Redo), predefined(A::Separator),
                                 predefined(A::Cut), predefined(A::Copy), predefined(A::Paste),
                                 predefined(A::SelectAll)}),
                submenu("View", {predefined(A::Fullscreen)}),
                submenu("Window", {predefined(A::Minimize), predefined(A::Maximize),
                                   predefined(A::Separator), predefined(A::CloseWindow)}),
                submenu("Help", {predefined(A::About)}),
            });
        return menu;
    }

    const std::string& appName() const { return config_.applicationName; }

    // The window named by "window", or the caller's.
    Window& windowArg(const Call& call) const {
        // Without "window" a command acts on the window its call came from; a label that matches
        // no open window is an error, with no falling back to the caller's.
        const std::string label = optionalText(call, "window").value_or(call.windowLabel);
        OpenWindow* open = windows_.find(label);
        if (!open) {
            throw invalidArgument("window", "no window labelled \"" + label + "\"");
        }
        return open->window();
    }

    // Menu bars already shown follow their model.
    void changed() {
        // No search is made for the windows that show the changed entry; each open window is asked
        // to refresh.
        for (const auto& open : windows_.all()) {
            open->window().refreshMenu();
        }
    }

    const AppConfig& config_;
    ResourceTable& resources_;
    const WindowTable& windows_;
    // Only ever counts up, so the service does not give out the same generated id twice, even
    // after entries are removed.
    std::uint64_t made_ = 0;
    // Shares ownership of the application menu, which therefore lives on even if no window shows
    // it; null until "set_as_app_menu" is first called.
    std::shared_ptr<MenuEntry> appMenu_;
};

} // namespace

// The service keeps references to all three arguments, so they have to outlive it.
std::unique_ptr<Service> makeMenuService(const AppConfig& config, ResourceTable& resources,
                                         const WindowTable& windows) {
    return std::make_unique<MenuService>(config, resources, windows);
}

} // namespace vimlo
