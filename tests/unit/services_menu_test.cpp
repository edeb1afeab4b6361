/*
 * Tests menus on three levels: the parsing of accelerator texts, the tree of MenuEntry objects,
 * and the menu service that pages call. The model tests link entries directly through
 * insertMenuItems and removeMenuItem, without a fixture, to pin the rules on parents, cycles and
 * depth. The service tests go through commands, where items are named by the rid from an earlier
 * reply or described in place.
 */
#include <gtest/gtest.h>

#include "services/menu_accelerator.h"
#include "services/menu_model.h"
#include "services_fixture.h"

namespace vimlo {
namespace {

// The four flags of Accelerator stand for Ctrl, Alt, Shift and Super in that order, followed by
// the key's name. An empty optional means the text is refused.
TEST(MenuAccelerator, ParsesModifiersAndKeys) {
    struct Case {
        const char* text;
        std::optional<Accelerator> expected;
    };
    // A plus is both separator and key: "Ctrl++" is Ctrl with the plus key, while "Ctrl+" has no
    // key and is refused. Modifier names ignore case, a repeated modifier is an error, and
    // function keys run from F1 to F24. Key names are turned into one spelling, so "KeyA" becomes
    // "a" and "Enter" becomes "Return".
    const Case cases[] = {
        {"CmdOrCtrl+Q", Accelerator{true, false, false, false, "q"}},
        {"commandorcontrol+shift+s", Accelerator{true, false, true, false, "s"}},
        {"Alt+F4", Accelerator{false, true, false, false, "F4"}},
        {"Super+Space", Accelerator{false, false, false, true, "space"}},
        {"Ctrl++", Accelerator{true, false, false, false, "plus"}},
        {"Ctrl+-", Accelerator{true, false, false, false, "minus"}},
        {"Shift+ArrowUp", Accelerator{false, false, true, false, "Up"}},
        {"Ctrl+KeyA", Accelerator{true, false, false, false, "a"}},
        {"Ctrl+Digit7", Accelerator{true, false, false, false, "7"}},
        {"F24", Accelerator{false, false, false, false, "F24"}},
        {"Enter", Accelerator{false, false, false, false, "Return"}},
        {"", std::nullopt},
        {"Ctrl+", std::nullopt},
        {"Ctrl+Ctrl+A", std::nullopt},
        {"Hyper+A", std::nullopt},
        {"Ctrl+F25", std::nullopt},
        {"Ctrl+F0", std::nullopt},
        {"Ctrl+AB", std::nullopt},
        {"Ctrl+\xc3\xa9", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseAccelerator(c.text), c.expected) << c.text;
    }
    // The label has an order of its own: Shift was written first but Ctrl is shown first, and the
    // key stored as "z" is shown as "Z".
    EXPECT_EQ(acceleratorLabel(*parseAccelerator("shift+cmdorctrl+z")), "Ctrl+Shift+Z");
}

// Makes a loose entry with nothing but its kind set, enough for the tree rules and free of any
// resource table.
std::shared_ptr<MenuEntry> entry(MenuKind kind) {
    auto made = std::make_shared<MenuEntry>();
    made->kind = kind;
    return made;
}

TEST(MenuModel, ItemsCannotFormCyclesOrNestMenus) {
    auto menu = entry(MenuKind::Menu);
    auto outer = entry(MenuKind::Submenu);
    auto inner = entry(MenuKind::Submenu);
    insertMenuItems(*menu, 0, {outer});
    insertMenuItems(*outer, 0, {inner});
    // inner already sits below outer, so this would close a ring. Entries are held by shared
    // pointers, and a ring of those would never be released.
    EXPECT_THROW(insertMenuItems(*inner, 0, {outer}), CallError);
    EXPECT_THROW(insertMenuItems(*inner, 0, {inner}), CallError);
    // A Menu can only be the top of a tree, and in the next line a Normal entry cannot hold items
    // at all.
    EXPECT_THROW(insertMenuItems(*outer, 0, {entry(MenuKind::Menu)}), CallError);
    EXPECT_THROW(insertMenuItems(*entry(MenuKind::Normal), 0, {inner}), CallError);
    // outer holds one item, so positions 0 and 1 are valid and 2 is past the end.
    EXPECT_THROW(insertMenuItems(*outer, 2, {entry(MenuKind::Normal)}), CallError);
    // The refused calls must leave outer as it was, with inner as its single item.
    EXPECT_EQ(outer->items.size(), 1u);
}

TEST(MenuModel, AnItemIsInOneMenuAndMenusNestBoundedly) {
    auto first = entry(MenuKind::Menu);
    auto second = entry(MenuKind::Menu);
    auto shared = entry(MenuKind::Normal);
    insertMenuItems(*first, 0, {shared});
    EXPECT_THROW(insertMenuItems(*second, 0, {shared}), CallError);
    EXPECT_THROW(insertMenuItems(*first, 0, {shared}), CallError);
    auto twice = entry(MenuKind::Normal);
    // twice has no parent yet, so looking at parents before the insertion is not enough; the list
    // itself must be searched for duplicates.
    EXPECT_THROW(insertMenuItems(*second, 0, {twice, twice}), CallError);
    // Removal hands the entry back and clears its parent, without which the insertion into second
    // would be refused.
    EXPECT_EQ(removeMenuItem(*first, 0), shared);
    insertMenuItems(*second, 0, {shared});
    EXPECT_EQ(shared->parent, second.get());
    // This drops the last owner of the menu while shared lives on, so its plain parent pointer
    // would dangle if the menu did not clear it.
    second.reset();
    EXPECT_EQ(shared->parent, nullptr); // a released menu lets its items go

    // A chain built from the top down is bounded as well as one built from the bottom up.
    auto root = entry(MenuKind::Menu);
    MenuEntry* bottom = root.get();
    std::vector<std::shared_ptr<MenuEntry>> chain;
    // root is level 1 and the loop adds levels 2 to maxMenuDepth, which leaves bottom on the
    // deepest level allowed.
    for (std::size_t level = 2; level <= maxMenuDepth; ++level) {
        chain.push_back(entry(MenuKind::Submenu));
        insertMenuItems(*bottom, 0, {chain.back()});
        bottom = chain.back().get();
    }
    EXPECT_THROW(insertMenuItems(*bottom, 0, {entry(MenuKind::Normal)}), CallError);
    auto tall = entry(MenuKind::Submenu);
    insertMenuItems(*tall, 0, {entry(MenuKind::Normal)});
    // tall is two levels high. Under the last but one submenu, at level maxMenuDepth - 1, its own
    // item would land one level too deep; one submenu higher it just fits. The refused call must
    // not leave tall with a parent, or the second insertion would fail too.
    EXPECT_THROW(insertMenuItems(*chain[chain.size() - 2], 0, {tall}), CallError);
    insertMenuItems(*chain[chain.size() - 3], 0, {tall});
}

TEST(MenuService, BuildsMenusFromItemsAndOptions) {
    ServicesFixture services;
    const nlohmann::json icon =
        services.ok("image|new", {{"rgba", {0, 0, 0, 255}}, {"width", 1}, {"height", 1}});
    const nlohmann::json quit = services.ok(
        "menu|new", {{"kind", "MenuItem"},
                     {"options", {{"id", "quit"}, {"text", "Quit"}, {"accelerator", "Ctrl+Q"}}}});
    // Entries described in place need no kind, as it follows from their fields: items gives a
    // Submenu, item a Predefined entry, icon an Icon and checked a Check. A bare rid puts in an
    // item that exists already, here quit.
    const nlohmann::json menu = services.ok(
        "menu|new",
        {{"kind", "Menu"},
         {"options",
          {{"items",
            {{{"text", "File"},
              {"items", {quit["rid"], {{"id", "dark"}, {"text", "Dark"}, {"checked", true}}}}},
             {{"item", "Separator"}},
             {{"id", "pic"}, {"text", "Picture"}, {"icon", icon}}}}}}});
    EXPECT_EQ(menu["kind"], "Menu");

    const nlohmann::json items = services.ok("menu|items", {{"rid", menu["rid"]}});
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]["kind"], "Submenu");
    EXPECT_EQ(items[1]["kind"], "Predefined");
    EXPECT_EQ(items[2]["kind"], "Icon");

    // dark lies inside the File submenu, so the search by id has to go below the first level.
    const nlohmann::json dark = services.ok("menu|get", {{"rid", menu["rid"]}, {"id", "dark"}});
    EXPECT_EQ(dark["kind"], "Check");
    EXPECT_EQ(services.ok("menu|is_checked", {{"rid", dark["rid"]}}), true);
    services.ok("menu|set_checked", {{"rid", dark["rid"]}, {"checked", false}});
    EXPECT_EQ(services.ok("menu|is_checked", {{"rid", dark["rid"]}}), false);
    // An unknown id is answered with null and is not an error.
    EXPECT_TRUE(services.ok("menu|get", {{"rid", menu["rid"]}, {"id", "missing"}}).is_null());

    // The rid from the item's creation still reaches it after it was placed in a submenu.
    services.ok("menu|set_text", {{"rid", quit["rid"]}, {"text", "Leave"}});
    EXPECT_EQ(services.ok("menu|text", {{"rid", quit["rid"]}}), "Leave");
    services.ok("menu|set_enabled", {{"rid", quit["rid"]}, {"enabled", false}});
    EXPECT_EQ(services.ok("menu|is_enabled", {{"rid", quit["rid"]}}), false);
    services.ok("menu|set_accelerator", {{"rid", quit["rid"]}, {"accelerator", nullptr}});
    services.ok("menu|set_icon", {{"rid", items[2]["rid"]}, {"icon", nullptr}});
    EXPECT_EQ(services.ok("menu|set_as_help_menu_for_nsapp", {{"rid", menu["rid"]}}), nullptr);
}

TEST(MenuService, AppendPrependInsertAndRemove) {
    ServicesFixture services;
    const auto rid =
        services.ok("menu|new", {{"kind", "Submenu"}, {"options", {{"text", "S"}}}})["rid"];
    const auto make = [&](const char* id) {
        return services.ok("menu|new",
                           {{"kind", "MenuItem"}, {"options", {{"id", id}, {"text", id}}}})["rid"];
    };
    const auto b = make("b");
    services.ok("menu|append", {{"rid", rid}, {"items", {b, make("c")}}});
    // items may also be a single item without an array around it.
    services.ok("menu|prepend", {{"rid", rid}, {"items", make("a")}});
    // The menu holds a, b and c by now, so position 3 is its end and still valid.
    services.ok("menu|insert", {{"rid", rid}, {"items", {make("x")}}, {"position", 3}});
    const auto ids = [&] {
        std::string out;
        for (const auto& item : services.ok("menu|items", {{"rid", rid}})) {
            out += item["id"].get<std::string>();
        }
        return out;
    };
    EXPECT_EQ(ids(), "abcx");
    EXPECT_EQ(services.ok("menu|remove_at", {{"rid", rid}, {"position", 0}})["id"], "a");
    // A position past the end yields null, whereas removing an item that is not in the menu, as
    // below, is an error naming item.
    EXPECT_TRUE(services.ok("menu|remove_at", {{"rid", rid}, {"position", 99}}).is_null());
    services.ok("menu|remove", {{"rid", rid}, {"item", b}});
    EXPECT_EQ(ids(), "cx");
    EXPECT_TRUE(services.error("menu|remove", {{"rid", rid}, {"item", b}})
                    .starts_with("invalid args `item`"));
}

TEST(MenuService, TheDefaultMenuHasTheUsualSubmenus) {
    ServicesFixture services;
    const auto menu = services.ok("menu|create_default");
    // Each title is followed by a comma, so the expected text ends in one as well.
    std::string texts;
    for (const auto& item : services.ok("menu|items", {{"rid", menu["rid"]}})) {
        texts += services.ok("menu|text", {{"rid", item["rid"]}}).get<std::string>() + ",";
    }
    EXPECT_EQ(texts, "File,Edit,View,Window,Help,");
}

} // namespace
} // namespace vimlo
