#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "access/access_list.h"
#include "access/label_pattern.h"

namespace vimlo {
namespace {

const AccessList& list = compiledAccessList();

TEST(AccessList, ServiceManifestsHoldTheirWholeVocabulary) {
    struct Case {
        const char* manifest;
        std::size_t commands;
        std::vector<std::string_view> samples;
    };
    const Case cases[] = {
        {"core:app", 16, {"casement_version", "exit", "default_window_icon", "set_app_theme"}},
        {"core:event", 4, {"emit", "emit_to", "listen", "unlisten"}},
        {"core:image", 5, {"from_bytes", "rgba"}},
        {"core:menu", 22, {"set_as_help_menu_for_nsapp", "remove_at"}},
        {"core:path", 8, {"resolve_directory", "is_absolute"}},
        {"core:resources", 1, {"close"}},
        {"core:tray", 12, {"set_show_menu_on_left_click", "get_by_id"}},
        {"core:webview", 18, {"print", "reparent", "set_webview_zoom", "webview_size"}},
        {"core:window", 79, {"close", "destroy", "set_title", "unminimize", "inner_size"}},
    };
    ASSERT_EQ(list.manifests.size(), std::size(cases) + 1);
    for (const Case& c : cases) {
        const Manifest* manifest = list.manifest(c.manifest);
        ASSERT_NE(manifest, nullptr) << c.manifest;
        EXPECT_EQ(manifest->commands.size(), c.commands) << c.manifest;
        const std::set<std::string_view> unique(manifest->commands.begin(),
                                                manifest->commands.end());
        EXPECT_EQ(unique.size(), manifest->commands.size()) << c.manifest << " repeats a command";
        for (const std::string_view command : manifest->commands) {
            EXPECT_EQ(command.find('-'), std::string_view::npos) << command;
        }
        for (const std::string_view sample : c.samples) {
            EXPECT_TRUE(unique.contains(sample)) << c.manifest << " lacks " << sample;
        }
        ASSERT_NE(manifest->set("default"), nullptr) << c.manifest;
    }
}

TEST(AccessList, EveryCommandHasExactlyAnAllowAndADenyPermission) {
    for (const Manifest& manifest : list.manifests) {
        for (const std::string_view command : manifest.commands) {
            for (const bool allows : {true, false}) {
                const auto permission = manifest.permission(permissionIdentifier(allows, command));
                ASSERT_TRUE(permission) << manifest.name << " " << command;
                EXPECT_EQ(permission->command, command);
                EXPECT_EQ(permission->allows, allows);
            }
        }
    }
    struct Case {
        const char* manifest;
        const char* identifier;
        std::optional<std::string_view> command;
        bool allows;
    };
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
        const auto permission = list.manifest(c.manifest)->permission(c.identifier);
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
    const PermissionSet* core = list.manifest("core")->set("default");
    ASSERT_NE(core, nullptr);
    const std::vector<std::string_view> expectedSets = {
        "core:path:default",      "core:event:default", "core:window:default",
        "core:webview:default",   "core:app:default",   "core:image:default",
        "core:resources:default", "core:menu:default",  "core:tray:default",
    };
    ASSERT_EQ(std::vector<std::string_view>(core->members.begin(), core->members.end()),
              expectedSets);

    std::vector<std::string> resolved;
    for (const std::string_view reference : core->members) {
        const std::size_t lastColon = reference.rfind(':');
        const Manifest* manifest = list.manifest(reference.substr(0, lastColon));
        ASSERT_NE(manifest, nullptr) << reference;
        const PermissionSet* set = manifest->set(reference.substr(lastColon + 1));
        ASSERT_NE(set, nullptr) << reference;
        for (const std::string_view identifier : set->members) {
            const auto permission = manifest->permission(identifier);
            ASSERT_TRUE(permission) << identifier;
            EXPECT_TRUE(permission->allows) << identifier;
            resolved.push_back("plugin:" + std::string(manifest->service()) + "|" +
                               std::string(permission->command));
        }
    }

    ASSERT_EQ(resolved.size(), 92u);
    ASSERT_EQ(list.allowed.size(), resolved.size());
    for (std::size_t i = 0; i < resolved.size(); ++i) {
        EXPECT_EQ(list.allowed[i].command, resolved[i]);
    }
    EXPECT_TRUE(list.denied.empty());
}

TEST(AccessList, EveryGrantIsForLocalPagesInTheWindowMain) {
    for (const ResolvedCommand& command : list.allowed) {
        ASSERT_EQ(command.entries.size(), 1u) << command.command;
        const AccessEntry& entry = command.entries.front();
        EXPECT_EQ(entry.origin, PageOrigin::Local) << command.command;
        ASSERT_EQ(entry.windows.size(), 1u) << command.command;
        EXPECT_EQ(entry.windows.front(), "main") << command.command;
        EXPECT_TRUE(entry.webviews.empty()) << command.command;
    }
}

TEST(AccessList, LooksUpExactFullCommandNames) {
    for (const char* granted : {"plugin:window|inner_size", "plugin:app|casement_version",
                                "plugin:tray|new", "plugin:resources|close"}) {
        EXPECT_EQ(list.allowedEntries(granted).size(), 1u) << granted;
    }
    for (const char* refused :
         {"plugin:window|close", "plugin:app|exit", "plugin:webview|print",
          "plugin:window|set_title", "plugin:webview|create_webview_window",
          "plugin:app|default_window_icon", "plugin:window|Inner_size", "plugin:window|inner_size ",
          "window|inner_size", "plugin:window|inner_size|x", "plugin:__casement_channel__|fetch",
          ""}) {
        EXPECT_TRUE(list.allowedEntries(refused).empty()) << refused;
        EXPECT_TRUE(list.deniedEntries(refused).empty()) << refused;
    }
}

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
        EXPECT_EQ(matchesLabelPattern(c.pattern, c.label), c.matches)
            << c.pattern << " vs " << c.label;
    }
}

} // namespace
} // namespace vimlo
