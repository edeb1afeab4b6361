/*
 * Compares the compiled access list with a copy written out by hand, then checks that its parts
 * agree with each other. Manifests hold command names and permission sets; a set names
 * permissions, and a permission leads back to a command. One test walks that path from the
 * "default" set of "core" to full command names and expects the resolved table in the same order.
 * Others check the limits of each grant, the lookup by name and the wildcard matching of labels. A
 * deliberate change to the grants therefore has to be made in the tables here as well.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "access/access_list.h"
#include "access/label_pattern.h"

namespace vimlo {
namespace {

// Bound once, before the tests run, and only read by them.
const AccessList& list = compiledAccessList();

// The grant as it is published, written out whole: every manifest with its vocabulary and its
// "default" set, and the resolved allowed table. Pages and the gate see exactly these, order
// included, so the derived tables are compared with them entry by entry.
struct ExpectedManifest {
    // The full name, such as "core:path". The part after "core:" is the service that appears in
    // command names.
    std::string_view name;
    // The command names with underscores, in the order the manifest lists them.
    std::vector<std::string_view> commands;
    // The members of the "default" set, in order. In "core" they are references to sets of other
    // manifests; elsewhere they are permission identifiers, spelled with hyphens.
    std::vector<std::string_view> defaultSet;
};

// The position of each row counts, since rows are matched with the compiled manifests by index.
// "core" must stay first, because the resolving test reads its set from index 0. It has no
// commands of its own and only gathers the other defaults. The commands of a manifest are sorted
// by name, while a default set has an order of its own, which the resolved table inherits.
const ExpectedManifest expectedManifests[] = {
    {"core",
     {},
     {"core:path:default", "core:event:default", "core:window:default", "core:webview:default",
      "core:app:default", "core:image:default", "core:resources:default", "core:menu:default",
      "core:tray:default"}},
    {"core:app",
     {"app_hide", "app_show", "bundle_type", "casement_version", "default_window_icon", "exit",
      "fetch_data_store_identifiers", "identifier", "name", "register_listener",
      "remove_data_store", "remove_listener", "set_app_theme", "set_dock_visibility",
      "supports_multiple_windows", "version"},
     {"allow-version", "allow-name", "allow-casement-version", "allow-identifier",
      "allow-bundle-type", "allow-register-listener", "allow-remove-listener",
      "allow-supports-multiple-windows"}},
    {"core:event",
     {"emit", "emit_to", "listen", "unlisten"},
     {"allow-listen", "allow-unlisten", "allow-emit", "allow-emit-to"}},
    {"core:image",
     {"from_bytes", "from_path", "new", "rgba", "size"},
     {"allow-new", "allow-from-bytes", "allow-from-path", "allow-rgba", "allow-size"}},
    {"core:menu",
     {"append",
      "create_default",
      "get",
      "insert",
      "is_checked",
      "is_enabled",
      "items",
      "new",
      "popup",
      "prepend",
      "remove",
      "remove_at",
      "set_accelerator",
      "set_as_app_menu",
      "set_as_help_menu_for_nsapp",
      "set_as_window_menu",
      "set_as_windows_menu_for_nsapp",
      "set_checked",
      "set_enabled",
      "set_icon",
      "set_text",
      "text"},
     {"allow-new",
      "allow-append",
      "allow-prepend",
      "allow-insert",
      "allow-remove",
      "allow-remove-at",
      "allow-items",
      "allow-get",
      "allow-popup",
      "allow-create-default",
      "allow-set-as-app-menu",
      "allow-set-as-window-menu",
      "allow-text",
      "allow-set-text",
      "allow-is-enabled",
      "allow-set-enabled",
      "allow-set-accelerator",
      "allow-set-as-windows-menu-for-nsapp",
      "allow-set-as-help-menu-for-nsapp",
      "allow-is-checked",
      "allow-set-checked",
      "allow-set-icon"}},
    {"core:path",
     {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
      "resolve_directory"},
     {"allow-resolve-directory", "allow-resolve", "allow-normalize", "allow-join", "allow-dirname",
      "allow-extname", "allow-basename", "allow-is-absolute"}},
    {"core:resources", {"close"}, {"allow-close"}},
    {"core:tray",
     {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
      "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path",
      "set_title", "set_tooltip", "set_visible"},
     {"allow-new", "allow-get-by-id", "allow-remove-by-id", "allow-set-icon", "allow-set-menu",
      "allow-set-tooltip", "allow-set-title", "allow-set-visible", "allow-set-temp-dir-path",
      "allow-set-icon-as-template", "allow-set-icon-with-as-template",
      "allow-set-show-menu-on-left-click"}},
    {"core:webview",
     {"clear_all_browsing_data", "create_webview", "create_webview_window", "get_all_webviews",
      "internal_toggle_devtools", "print", "reparent", "set_webview_auto_resize",
      "set_webview_background_color", "set_webview_focus", "set_webview_position",
      "set_webview_size", "set_webview_zoom", "webview_close", "webview_hide", "webview_position",
      "webview_show", "webview_size"},
     {"allow-get-all-webviews", "allow-webview-position", "allow-webview-size",
      "allow-internal-toggle-devtools"}},
    {"core:window",
     {"activity_name",
      "available_monitors",
      "center",
      "close",
      "create",
      "current_monitor",
      "cursor_position",
      "destroy",
      "get_all_windows",
      "hide",
      "inner_position",
      "inner_size",
      "internal_toggle_maximize",
      "is_always_on_top",
      "is_closable",
      "is_decorated",
      "is_enabled",
      "is_focused",
      "is_fullscreen",
      "is_maximizable",
      "is_maximized",
      "is_minimizable",
      "is_minimized",
      "is_resizable",
      "is_visible",
      "maximize",
      "minimize",
      "monitor_from_point",
      "outer_position",
      "outer_size",
      "primary_monitor",
      "request_user_attention",
      "scale_factor",
      "scene_identifier",
      "set_always_on_bottom",
      "set_always_on_top",
      "set_background_color",
      "set_badge_count",
      "set_badge_label",
      "set_closable",
      "set_content_protected",
      "set_cursor_grab",
      "set_cursor_icon",
      "set_cursor_position",
      "set_cursor_visible",
      "set_decorations",
      "set_effects",
      "set_enabled",
      "set_focus",
      "set_focusable",
      "set_fullscreen",
      "set_fullscreen_on_monitor",
      "set_icon",
      "set_ignore_cursor_events",
      "set_max_size",
      "set_maximizable",
      "set_min_size",
      "set_minimizable",
      "set_overlay_icon",
      "set_position",
      "set_progress_bar",
      "set_resizable",
      "set_shadow",
      "set_simple_fullscreen",
      "set_size",
      "set_size_constraints",
      "set_skip_taskbar",
      "set_theme",
      "set_title",
      "set_title_bar_style",
      "set_visible_on_all_workspaces",
      "show",
      "start_dragging",
      "start_resize_dragging",
      "theme",
      "title",
      "toggle_maximize",
      "unmaximize",
      "unminimize"},
     {"allow-get-all-windows",    "allow-scale-factor",
      "allow-inner-position",     "allow-outer-position",
      "allow-inner-size",         "allow-outer-size",
      "allow-is-fullscreen",      "allow-is-minimized",
      "allow-is-maximized",       "allow-is-focused",
      "allow-is-decorated",       "allow-is-resizable",
      "allow-is-maximizable",     "allow-is-minimizable",
      "allow-is-closable",        "allow-is-visible",
      "allow-is-enabled",         "allow-title",
      "allow-current-monitor",    "allow-primary-monitor",
      "allow-monitor-from-point", "allow-available-monitors",
      "allow-cursor-position",    "allow-theme",
      "allow-is-always-on-top",   "allow-activity-name",
      "allow-scene-identifier",   "allow-internal-toggle-maximize"}},
};

// The 92 granted commands, in the order in which "core" names the other sets: path first, tray
// last. Within a service they follow that service's default set and not its sorted command list.
// Adding a permission to a default set above means adding its command at the matching place here;
// at the end it would fail the comparison by position.
const std::vector<std::string_view> expectedAllowed = {"plugin:path|resolve_directory",
                                                       "plugin:path|resolve",
                                                       "plugin:path|normalize",
                                                       "plugin:path|join",
                                                       "plugin:path|dirname",
                                                       "plugin:path|extname",
                                                       "plugin:path|basename",
                                                       "plugin:path|is_absolute",
                                                       "plugin:event|listen",
                                                       "plugin:event|unlisten",
                                                       "plugin:event|emit",
                                                       "plugin:event|emit_to",
                                                       "plugin:window|get_all_windows",
                                                       "plugin:window|scale_factor",
                                                       "plugin:window|inner_position",
                                                       "plugin:window|outer_position",
                                                       "plugin:window|inner_size",
                                                       "plugin:window|outer_size",
                                                       "plugin:window|is_fullscreen",
                                                       "plugin:window|is_minimized",
                                                       "plugin:window|is_maximized",
                                                       "plugin:window|is_focused",
                                                       "plugin:window|is_decorated",
                                                       "plugin:window|is_resizable",
                                                       "plugin:window|is_maximizable",
                                                       "plugin:window|is_minimizable",
                                                       "plugin:window|is_closable",
                                                       "plugin:window|is_visible",
                                                       "plugin:window|is_enabled",
                                                       "plugin:window|title",
                                                       "plugin:window|current_monitor",
                                                       "plugin:window|primary_monitor",
                                                       "plugin:window|monitor_from_point",
                                                       "plugin:window|available_monitors",
                                                       "plugin:window|cursor_position",
                                                       "plugin:window|theme",
                                                       "plugin:window|is_always_on_top",
                                                       "plugin:window|activity_name",
                                                       "plugin:window|scene_identifier",
                                                       "plugin:window|internal_toggle_maximize",
                                                       "plugin:webview|get_all_webviews",
                                                       "plugin:webview|webview_position",
                                                       "plugin:webview|webview_size",
                                                       "plugin:webview|internal_toggle_devtools",
                                                       "plugin:app|version",
                                                       "plugin:app|name",
                                                       "plugin:app|casement_version",
                                                       "plugin:app|identifier",
                                                       "plugin:app|bundle_type",
                                                       "plugin:app|register_listener",
                                                       "plugin:app|remove_listener",
                                                       "plugin:app|supports_multiple_windows",
                                                       "plugin:image|new",
                                                       "plugin:image|from_bytes",
                                                       "plugin:image|from_path",
                                                       "plugin:image|rgba",
                                                       "plugin:image|size",
                                                       "plugin:resources|close",
                                                       "plugin:menu|new",
                                                       "plugin:menu|append",
                                                       "plugin:menu|prepend",
                                                       "plugin:menu|insert",
                                                       "plugin:menu|remove",
                                                       "plugin:menu|remove_at",
                                                       "plugin:menu|items",
                                                       "plugin:menu|get",
                                                       "plugin:menu|popup",
                                                       "plugin:menu|create_default",
                                                       "plugin:menu|set_as_app_menu",
                                                       "plugin:menu|set_as_window_menu",
                                                       "plugin:menu|text",
                                                       "plugin:menu|set_text",
                                                       "plugin:menu|is_enabled",
                                                       "plugin:menu|set_enabled",
                                                       "plugin:menu|set_accelerator",
                                                       "plugin:menu|set_as_windows_menu_for_nsapp",
                                                       "plugin:menu|set_as_help_menu_for_nsapp",
                                                       "plugin:menu|is_checked",
                                                       "plugin:menu|set_checked",
                                                       "plugin:menu|set_icon",
                                                       "plugin:tray|new",
                                                       "plugin:tray|get_by_id",
                                                       "plugin:tray|remove_by_id",
                                                       "plugin:tray|set_icon",
                                                       "plugin:tray|set_menu",
                                                       "plugin:tray|set_tooltip",
                                                       "plugin:tray|set_title",
                                                       "plugin:tray|set_visible",
                                                       "plugin:tray|set_temp_dir_path",
                                                       "plugin:tray|set_icon_as_template",
                                                       "plugin:tray|set_icon_with_as_template",
                                                       "plugin:tray|set_show_menu_on_left_click"};

// Compares names, command lists and default sets, with order and length, so an extra command fails
// just as a missing one does.
TEST(AccessList, ManifestsAreExactlyThePublishedOnes) {
    // Stops the test if the counts differ, since the loop uses one index for both tables.
    ASSERT_EQ(list.manifests.size(), std::size(expectedManifests));
    for (std::size_t i = 0; i < list.manifests.size(); ++i) {
        const Manifest& manifest = list.manifests[i];
        const ExpectedManifest& expected = expectedManifests[i];
        EXPECT_EQ(manifest.name, expected.name);
        // Copied into a vector so that GoogleTest can compare and print the whole list, and a
        // failure shows which name is out of place.
        EXPECT_EQ(std::vector<std::string_view>(manifest.commands.begin(), manifest.commands.end()),
                  expected.commands)
            << expected.name;
        // There must be exactly one set, and front() needs at least one, so a different count ends
        // the test here.
        ASSERT_EQ(manifest.sets.size(), 1u) << expected.name;
        EXPECT_EQ(manifest.sets.front().identifier, "default") << expected.name;
        // A view of the compiled names; nothing is copied until the comparison below.
        const std::span<const std::string_view> members = manifest.sets.front().members;
        EXPECT_EQ(std::vector<std::string_view>(members.begin(), members.end()),
                  expected.defaultSet)
            << expected.name;
    }
}

// Goes from a command to its identifier and back. For "casement_version" the identifiers are
// "allow-casement-version" and "deny-casement-version", and both must lead to the name with
// underscores again. The table further down adds identifiers that must lead nowhere.
TEST(AccessList, EveryCommandHasExactlyAnAllowAndADenyPermission) {
    for (const Manifest& manifest : list.manifests) {
        // "core" has no commands, so this loop does nothing for it.
        for (const std::string_view command : manifest.commands) {
            for (const bool allows : {true, false}) {
                // permissionIdentifier and permission have to be exact opposites. If one of them
                // treated underscores and hyphens differently from the other, the lookup would
                // come back empty here.
                const auto permission = manifest.permission(permissionIdentifier(allows, command));
                // The result is optional and is dereferenced next, so an empty one has to end the
                // test.
                ASSERT_TRUE(permission) << manifest.name << " " << command;
                EXPECT_EQ(permission->command, command);
                EXPECT_EQ(permission->allows, allows);
            }
        }
    }
    struct Case {
        const char* manifest;
        const char* identifier;
        // nullopt: the manifest has no such permission. The flag after it is then not compared.
        std::optional<std::string_view> command;
        bool allows;
    };
    // The refused identifiers each break one rule: an underscore where a hyphen belongs, a prefix
    // without a command, a command without a prefix, a command that belongs to core:webview and
    // not to core:window, and a manifest without commands. The rows with many hyphens show that
    // each one is turned back into an underscore, not just the first.
    const Case cases[] = {
        {"core:app", "allow-casement-version", "casement_version", true},
        {"core:app", "deny-casement-version", "casement_version", false},
        {"core:menu", "deny-set-as-help-menu-for-nsapp", "set_as_help_menu_for_nsapp", false},
        {"core:window", "allow-inner-size", "inner_size", true},
        {"core:window", "allow-inner_size", std::nullopt, true},
        {"core:window", "allow-", std::nullopt, true},
        {"core:window", "inner-size", std::nullopt, true},
        {"core:window", "allow-get-all-webviews", std::nullopt, true},
        {"core", "allow-close", std::nullopt, true},
    };
    for (const Case& c : cases) {
        // The manifest is found by its full name, and the pointer is used directly, so a row may
        // name only manifests that exist.
        const auto permission = list.manifest(c.manifest)->permission(c.identifier);
        // Whether a permission was found must agree with the row before either side is
        // dereferenced.
        ASSERT_EQ(permission.has_value(), c.command.has_value()) << c.identifier;
        if (permission) {
            EXPECT_EQ(permission->command, *c.command) << c.identifier;
            EXPECT_EQ(permission->allows, c.allows) << c.identifier;
        }
    }
}

// Resolves the core "default" set through the manifests and compares the outcome with the
// compiled resolved table, command by command and in order.
TEST(AccessList, ResolvedCommandsAreExactlyTheDefaultSets) {
    // The starting point of the walk. A set that does not exist comes back as a null pointer,
    // which the next line checks.
    const PermissionSet* core = list.manifest("core")->set("default");
    ASSERT_NE(core, nullptr);
    // Makes sure the walk starts from the published references; otherwise a change here would show
    // only as a long list of shifted commands.
    ASSERT_EQ(std::vector<std::string_view>(core->members.begin(), core->members.end()),
              expectedManifests[0].defaultSet);

    // Collects full command names in the order of the walk, which is the order the compiled table
    // must have.
    std::vector<std::string> resolved;
    for (const std::string_view reference : core->members) {
        // Splits at the last colon, because manifest names contain one too: "core:path:default"
        // has colons at 4 and 9, and cutting at 9 gives "core:path" and "default". Cutting at the
        // first would give "core" and "path:default".
        const std::size_t lastColon = reference.rfind(':');
        const Manifest* manifest = list.manifest(reference.substr(0, lastColon));
        // A reference to an unknown manifest would otherwise be dereferenced in the next step; the
        // message names the reference.
        ASSERT_NE(manifest, nullptr) << reference;
        const PermissionSet* set = manifest->set(reference.substr(lastColon + 1));
        ASSERT_NE(set, nullptr) << reference;
        // One level deep is enough here: the members of these sets are permissions, not references
        // to further sets.
        for (const std::string_view identifier : set->members) {
            const auto permission = manifest->permission(identifier);
            ASSERT_TRUE(permission) << identifier;
            // The name collected below says nothing about allow or deny, so a deny permission in a
            // default set would pass for a grant without this check.
            EXPECT_TRUE(permission->allows) << identifier;
            // The service is the manifest name without "core:". For "core:path" and
            // "allow-resolve-directory" this gives "plugin:path|resolve_directory", the first
            // entry of both tables.
            resolved.push_back("plugin:" + std::string(manifest->service()) + "|" +
                               std::string(permission->command));
        }
    }

    // Both lengths are checked before the loop, which reads three lists with one index.
    ASSERT_EQ(resolved.size(), expectedAllowed.size());
    ASSERT_EQ(list.allowed.size(), resolved.size());
    // The walked list is held against the table written here and against the compiled one. If only
    // the second comparison fails, the manifests and the compiled table have come apart.
    for (std::size_t i = 0; i < resolved.size(); ++i) {
        EXPECT_EQ(resolved[i], expectedAllowed[i]);
        EXPECT_EQ(list.allowed[i].command, resolved[i]);
    }
    // With no denials, the allowed table alone settles what is granted; a denial would win over a
    // grant of the same command.
    EXPECT_TRUE(list.denied.empty());
}

// Pins how far each grant reaches: local pages, in the window "main", with no web view patterns. A
// second entry on some command could widen it unnoticed, hence the count.
TEST(AccessList, EveryGrantIsForLocalPagesInTheWindowMain) {
    for (const ResolvedCommand& command : list.allowed) {
        // Exactly one entry, which also makes the front() below valid.
        ASSERT_EQ(command.entries.size(), 1u) << command.command;
        const AccessEntry& entry = command.entries.front();
        // An entry for remote pages here would open the command to addresses outside the host.
        EXPECT_EQ(entry.origin, PageOrigin::Local) << command.command;
        // One pattern only: a second one, or a wildcard in its place, would admit further windows.
        ASSERT_EQ(entry.windows.size(), 1u) << command.command;
        EXPECT_EQ(entry.windows.front(), "main") << command.command;
        // A web view pattern admits a call whatever its window, so any pattern here would reach
        // beyond "main".
        EXPECT_TRUE(entry.webviews.empty()) << command.command;
    }
}

// The lookup takes the whole name, with "plugin:" and the service, and compares it exactly. A name
// that is not in the table gives an empty result and not an error.
TEST(AccessList, LooksUpExactFullCommandNames) {
    // One name each from four services, taken from the beginning, middle and end of the table, so
    // a search that misses an end of it would show.
    for (const char* granted : {"plugin:window|inner_size", "plugin:app|casement_version",
                                "plugin:tray|new", "plugin:resources|close"}) {
        EXPECT_EQ(list.allowedEntries(granted).size(), 1u) << granted;
    }
    // The first six are real commands left out of the default sets. The others differ from a
    // granted name by a capital, a trailing blank, a missing "plugin:" or an extra part. The
    // channel fetch is absent as well, because the gate lets it through without a grant.
    for (const char* refused :
         {"plugin:window|close", "plugin:app|exit", "plugin:webview|print",
          "plugin:window|set_title", "plugin:webview|create_webview_window",
          "plugin:app|default_window_icon", "plugin:window|Inner_size", "plugin:window|inner_size ",
          "window|inner_size", "plugin:window|inner_size|x", "plugin:__casement_channel__|fetch",
          ""}) {
        // A name with no grant has no denial either; it is refused because nothing allows it.
        EXPECT_TRUE(list.allowedEntries(refused).empty()) << refused;
        EXPECT_TRUE(list.deniedEntries(refused).empty()) << refused;
    }
}

// A pattern must cover the label from start to end. "*" takes any number of characters, including
// none, and "?" takes exactly one; everything else stands for itself, with regard to case.
TEST(AccessPattern, MatchesWholeLabelsWithShellWildcards) {
    struct Case {
        const char* pattern;
        const char* label;
        bool matches;
    };
    const Case cases[] = {
        {"main", "main", true},
        {"main", "Main", false},
        {"main", "main2", false},
        {"main", "xmain", false},
        {"main", "", false},
        {"", "", true},
        {"*", "", true},
        {"*", "anything", true},
        {"main*", "main", true},
        {"main*", "main-2", true},
        {"*-view", "left-view", true},
        {"*-view", "left-view2", false},
        {"m?in", "main", true},
        {"m?in", "min", false},
        {"m?in", "mäin", true}, // "?" takes the whole two-byte character
        {"??", "ä", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"[main]", "m", false},
        {"[main]", "[main]", true},
    };
    for (const Case& c : cases) {
        // The pattern comes first and the label second. Both are text, so swapping them would
        // still compile, and only the rows with wildcards or unequal lengths could tell.
        EXPECT_EQ(matchesLabelPattern(c.pattern, c.label), c.matches)
            << c.pattern << " vs " << c.label;
    }
}

} // namespace
} // namespace vimlo
