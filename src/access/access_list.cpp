#include "access/access_list.h"

#include <algorithm>

namespace vimlo {

std::string_view Manifest::service() const {
    constexpr std::string_view prefix = "core:";
    return name.starts_with(prefix) ? name.substr(prefix.size()) : std::string_view{};
}

std::optional<Permission> Manifest::permission(std::string_view identifier) const {
    for (const std::string_view command : commands) {
        for (const bool allows : {true, false}) {
            if (permissionIdentifier(allows, command) == identifier) {
                return Permission{command, allows};
            }
        }
    }
    return std::nullopt;
}

const PermissionSet* Manifest::set(std::string_view identifier) const {
    const auto found = std::find_if(sets.begin(), sets.end(), [&](const PermissionSet& s) {
        return s.identifier == identifier;
    });
    return found == sets.end() ? nullptr : &*found;
}

std::string permissionIdentifier(bool allows, std::string_view command) {
    std::string identifier(allows ? "allow-" : "deny-");
    for (const char c : command) {
        identifier.push_back(c == '_' ? '-' : c);
    }
    return identifier;
}

const Manifest* AccessList::manifest(std::string_view name) const {
    const auto found = std::find_if(manifests.begin(), manifests.end(),
                                    [&](const Manifest& m) { return m.name == name; });
    return found == manifests.end() ? nullptr : &*found;
}

namespace {

std::span<const AccessEntry> entriesFor(std::span<const ResolvedCommand> table,
                                        std::string_view command) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const ResolvedCommand& r) { return r.command == command; });
    return found == table.end() ? std::span<const AccessEntry>{} : found->entries;
}

} // namespace

std::span<const AccessEntry> AccessList::allowedEntries(std::string_view command) const {
    return entriesFor(allowed, command);
}

std::span<const AccessEntry> AccessList::deniedEntries(std::string_view command) const {
    return entriesFor(denied, command);
}

namespace {

// Command vocabularies of the built-in services.

constexpr std::string_view appCommands[] = {
    "app_hide",
    "app_show",
    "bundle_type",
    "casement_version",
    "default_window_icon",
    "exit",
    "fetch_data_store_identifiers",
    "identifier",
    "name",
    "register_listener",
    "remove_data_store",
    "remove_listener",
    "set_app_theme",
    "set_dock_visibility",
    "supports_multiple_windows",
    "version",
};

constexpr std::string_view eventCommands[] = {"emit", "emit_to", "listen", "unlisten"};

constexpr std::string_view imageCommands[] = {"from_bytes", "from_path", "new", "rgba", "size"};

constexpr std::string_view menuCommands[] = {
    "append",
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
    "text",
};

constexpr std::string_view pathCommands[] = {
    "basename", "dirname",   "extname", "is_absolute",
    "join",     "normalize", "resolve", "resolve_directory",
};

constexpr std::string_view resourcesCommands[] = {"close"};

constexpr std::string_view trayCommands[] = {
    "get_by_id",
    "new",
    "remove_by_id",
    "set_icon",
    "set_icon_as_template",
    "set_icon_with_as_template",
    "set_menu",
    "set_show_menu_on_left_click",
    "set_temp_dir_path",
    "set_title",
    "set_tooltip",
    "set_visible",
};

constexpr std::string_view webviewCommands[] = {
    "clear_all_browsing_data",
    "create_webview",
    "create_webview_window",
    "get_all_webviews",
    "internal_toggle_devtools",
    "print",
    "reparent",
    "set_webview_auto_resize",
    "set_webview_background_color",
    "set_webview_focus",
    "set_webview_position",
    "set_webview_size",
    "set_webview_zoom",
    "webview_close",
    "webview_hide",
    "webview_position",
    "webview_show",
    "webview_size",
};

constexpr std::string_view windowCommands[] = {
    "activity_name",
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
    "unminimize",
};

// The services' "default" sets, each in its order.

constexpr std::string_view appDefault[] = {
    "allow-version",          "allow-name",
    "allow-casement-version", "allow-identifier",
    "allow-bundle-type",      "allow-register-listener",
    "allow-remove-listener",  "allow-supports-multiple-windows",
};

constexpr std::string_view eventDefault[] = {"allow-listen", "allow-unlisten", "allow-emit",
                                             "allow-emit-to"};

constexpr std::string_view imageDefault[] = {"allow-new", "allow-from-bytes", "allow-from-path",
                                             "allow-rgba", "allow-size"};

constexpr std::string_view menuDefault[] = {
    "allow-new",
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
    "allow-set-icon",
};

constexpr std::string_view pathDefault[] = {
    "allow-resolve-directory", "allow-resolve", "allow-normalize", "allow-join",
    "allow-dirname",           "allow-extname", "allow-basename",  "allow-is-absolute",
};

constexpr std::string_view resourcesDefault[] = {"allow-close"};

constexpr std::string_view trayDefault[] = {
    "allow-new",
    "allow-get-by-id",
    "allow-remove-by-id",
    "allow-set-icon",
    "allow-set-menu",
    "allow-set-tooltip",
    "allow-set-title",
    "allow-set-visible",
    "allow-set-temp-dir-path",
    "allow-set-icon-as-template",
    "allow-set-icon-with-as-template",
    "allow-set-show-menu-on-left-click",
};

constexpr std::string_view webviewDefault[] = {
    "allow-get-all-webviews",
    "allow-webview-position",
    "allow-webview-size",
    "allow-internal-toggle-devtools",
};

constexpr std::string_view windowDefault[] = {
    "allow-get-all-windows",    "allow-scale-factor",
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
    "allow-scene-identifier",   "allow-internal-toggle-maximize",
};

constexpr std::string_view coreDefault[] = {
    "core:path:default",      "core:event:default", "core:window:default",
    "core:webview:default",   "core:app:default",   "core:image:default",
    "core:resources:default", "core:menu:default",  "core:tray:default",
};

constexpr PermissionSet appSets[] = {{"default", appDefault}};
constexpr PermissionSet eventSets[] = {{"default", eventDefault}};
constexpr PermissionSet imageSets[] = {{"default", imageDefault}};
constexpr PermissionSet menuSets[] = {{"default", menuDefault}};
constexpr PermissionSet pathSets[] = {{"default", pathDefault}};
constexpr PermissionSet resourcesSets[] = {{"default", resourcesDefault}};
constexpr PermissionSet traySets[] = {{"default", trayDefault}};
constexpr PermissionSet webviewSets[] = {{"default", webviewDefault}};
constexpr PermissionSet windowSets[] = {{"default", windowDefault}};
constexpr PermissionSet coreSets[] = {{"default", coreDefault}};

constexpr Manifest manifests[] = {
    {"core", {}, coreSets},
    {"core:app", appCommands, appSets},
    {"core:event", eventCommands, eventSets},
    {"core:image", imageCommands, imageSets},
    {"core:menu", menuCommands, menuSets},
    {"core:path", pathCommands, pathSets},
    {"core:resources", resourcesCommands, resourcesSets},
    {"core:tray", trayCommands, traySets},
    {"core:webview", webviewCommands, webviewSets},
    {"core:window", windowCommands, windowSets},
};

// The grant "default" admits local pages in the window "main", whatever the web view.
constexpr std::string_view mainWindow[] = {"main"};
constexpr AccessEntry localMain[] = {{PageOrigin::Local, {}, mainWindow, {}}};

// The core "default" set resolved: every command its permissions allow, in set order.
constexpr ResolvedCommand allowedCommands[] = {
    {"plugin:path|resolve_directory", localMain},
    {"plugin:path|resolve", localMain},
    {"plugin:path|normalize", localMain},
    {"plugin:path|join", localMain},
    {"plugin:path|dirname", localMain},
    {"plugin:path|extname", localMain},
    {"plugin:path|basename", localMain},
    {"plugin:path|is_absolute", localMain},
    {"plugin:event|listen", localMain},
    {"plugin:event|unlisten", localMain},
    {"plugin:event|emit", localMain},
    {"plugin:event|emit_to", localMain},
    {"plugin:window|get_all_windows", localMain},
    {"plugin:window|scale_factor", localMain},
    {"plugin:window|inner_position", localMain},
    {"plugin:window|outer_position", localMain},
    {"plugin:window|inner_size", localMain},
    {"plugin:window|outer_size", localMain},
    {"plugin:window|is_fullscreen", localMain},
    {"plugin:window|is_minimized", localMain},
    {"plugin:window|is_maximized", localMain},
    {"plugin:window|is_focused", localMain},
    {"plugin:window|is_decorated", localMain},
    {"plugin:window|is_resizable", localMain},
    {"plugin:window|is_maximizable", localMain},
    {"plugin:window|is_minimizable", localMain},
    {"plugin:window|is_closable", localMain},
    {"plugin:window|is_visible", localMain},
    {"plugin:window|is_enabled", localMain},
    {"plugin:window|title", localMain},
    {"plugin:window|current_monitor", localMain},
    {"plugin:window|primary_monitor", localMain},
    {"plugin:window|monitor_from_point", localMain},
    {"plugin:window|available_monitors", localMain},
    {"plugin:window|cursor_position", localMain},
    {"plugin:window|theme", localMain},
    {"plugin:window|is_always_on_top", localMain},
    {"plugin:window|activity_name", localMain},
    {"plugin:window|scene_identifier", localMain},
    {"plugin:window|internal_toggle_maximize", localMain},
    {"plugin:webview|get_all_webviews", localMain},
    {"plugin:webview|webview_position", localMain},
    {"plugin:webview|webview_size", localMain},
    {"plugin:webview|internal_toggle_devtools", localMain},
    {"plugin:app|version", localMain},
    {"plugin:app|name", localMain},
    {"plugin:app|casement_version", localMain},
    {"plugin:app|identifier", localMain},
    {"plugin:app|bundle_type", localMain},
    {"plugin:app|register_listener", localMain},
    {"plugin:app|remove_listener", localMain},
    {"plugin:app|supports_multiple_windows", localMain},
    {"plugin:image|new", localMain},
    {"plugin:image|from_bytes", localMain},
    {"plugin:image|from_path", localMain},
    {"plugin:image|rgba", localMain},
    {"plugin:image|size", localMain},
    {"plugin:resources|close", localMain},
    {"plugin:menu|new", localMain},
    {"plugin:menu|append", localMain},
    {"plugin:menu|prepend", localMain},
    {"plugin:menu|insert", localMain},
    {"plugin:menu|remove", localMain},
    {"plugin:menu|remove_at", localMain},
    {"plugin:menu|items", localMain},
    {"plugin:menu|get", localMain},
    {"plugin:menu|popup", localMain},
    {"plugin:menu|create_default", localMain},
    {"plugin:menu|set_as_app_menu", localMain},
    {"plugin:menu|set_as_window_menu", localMain},
    {"plugin:menu|text", localMain},
    {"plugin:menu|set_text", localMain},
    {"plugin:menu|is_enabled", localMain},
    {"plugin:menu|set_enabled", localMain},
    {"plugin:menu|set_accelerator", localMain},
    {"plugin:menu|set_as_windows_menu_for_nsapp", localMain},
    {"plugin:menu|set_as_help_menu_for_nsapp", localMain},
    {"plugin:menu|is_checked", localMain},
    {"plugin:menu|set_checked", localMain},
    {"plugin:menu|set_icon", localMain},
    {"plugin:tray|new", localMain},
    {"plugin:tray|get_by_id", localMain},
    {"plugin:tray|remove_by_id", localMain},
    {"plugin:tray|set_icon", localMain},
    {"plugin:tray|set_menu", localMain},
    {"plugin:tray|set_tooltip", localMain},
    {"plugin:tray|set_title", localMain},
    {"plugin:tray|set_visible", localMain},
    {"plugin:tray|set_temp_dir_path", localMain},
    {"plugin:tray|set_icon_as_template", localMain},
    {"plugin:tray|set_icon_with_as_template", localMain},
    {"plugin:tray|set_show_menu_on_left_click", localMain},
};

constexpr AccessList accessList{manifests, allowedCommands, {}};

} // namespace

const AccessList& compiledAccessList() {
    return accessList;
}

} // namespace vimlo
