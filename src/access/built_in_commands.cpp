/*
 * Lists the commands of each built-in service and marks which of them the service's default set
 * allows. These tables are the source of the whole grant: access_list.cpp reads them through
 * builtInServiceCommands and derives manifests, permission identifiers and allowed entries from
 * them. A row marked In yields an "allow-" member of the default set and an allowed entry for
 * local pages in the window "main"; a row marked Out yields only a name in the vocabulary.
 * Changing a mark here therefore changes what pages may call.
 */
#include "access/built_in_commands.h"

namespace vimlo {
namespace {

// Each service's commands: those its "default" set allows come first, in the set's order.

constexpr CommandGrant pathCommands[] = {
    {"resolve_directory", DefaultSet::In}, {"resolve", DefaultSet::In},
    {"normalize", DefaultSet::In},         {"join", DefaultSet::In},
    {"dirname", DefaultSet::In},           {"extname", DefaultSet::In},
    {"basename", DefaultSet::In},          {"is_absolute", DefaultSet::In},
};

// Names are written in snake case, and the identifiers are derived from them: "emit_to" becomes
// "allow-emit-to" in the default set and "plugin:event|emit_to" in the allowed list. Two names
// that differ only in "_" and "-" would share one identifier, so hyphens must stay out of the
// tables.
constexpr CommandGrant eventCommands[] = {
    {"listen", DefaultSet::In},
    {"unlisten", DefaultSet::In},
    {"emit", DefaultSet::In},
    {"emit_to", DefaultSet::In},
};

// The Out rows still matter: "close" gets no allowed entry, yet the manifest "core:window" knows
// "allow-close" and "deny-close" because the vocabulary includes it. The Out rows stand in
// alphabetical order for the reader only, as the derived vocabulary is sorted anyway.
// "internal_toggle_maximize" and "toggle_maximize" are separate commands with separate
// permissions, and only the first is in the default set.
constexpr CommandGrant windowCommands[] = {
    {"get_all_windows", DefaultSet::In},
    {"scale_factor", DefaultSet::In},
    {"inner_position", DefaultSet::In},
    {"outer_position", DefaultSet::In},
    {"inner_size", DefaultSet::In},
    {"outer_size", DefaultSet::In},
    {"is_fullscreen", DefaultSet::In},
    {"is_minimized", DefaultSet::In},
    {"is_maximized", DefaultSet::In},
    {"is_focused", DefaultSet::In},
    {"is_decorated", DefaultSet::In},
    {"is_resizable", DefaultSet::In},
    {"is_maximizable", DefaultSet::In},
    {"is_minimizable", DefaultSet::In},
    {"is_closable", DefaultSet::In},
    {"is_visible", DefaultSet::In},
    {"is_enabled", DefaultSet::In},
    {"title", DefaultSet::In},
    {"current_monitor", DefaultSet::In},
    {"primary_monitor", DefaultSet::In},
    {"monitor_from_point", DefaultSet::In},
    {"available_monitors", DefaultSet::In},
    {"cursor_position", DefaultSet::In},
    {"theme", DefaultSet::In},
    {"is_always_on_top", DefaultSet::In},
    {"activity_name", DefaultSet::In},
    {"scene_identifier", DefaultSet::In},
    {"internal_toggle_maximize", DefaultSet::In},
    {"center", DefaultSet::Out},
    {"close", DefaultSet::Out},
    {"create", DefaultSet::Out},
    {"destroy", DefaultSet::Out},
    {"hide", DefaultSet::Out},
    {"maximize", DefaultSet::Out},
    {"minimize", DefaultSet::Out},
    {"request_user_attention", DefaultSet::Out},
    {"set_always_on_bottom", DefaultSet::Out},
    {"set_always_on_top", DefaultSet::Out},
    {"set_background_color", DefaultSet::Out},
    {"set_badge_count", DefaultSet::Out},
    {"set_badge_label", DefaultSet::Out},
    {"set_closable", DefaultSet::Out},
    {"set_content_protected", DefaultSet::Out},
    {"set_cursor_grab", DefaultSet::Out},
    {"set_cursor_icon", DefaultSet::Out},
    {"set_cursor_position", DefaultSet::Out},
    {"set_cursor_visible", DefaultSet::Out},
    {"set_decorations", DefaultSet::Out},
    {"set_effects", DefaultSet::Out},
    {"set_enabled", DefaultSet::Out},
    {"set_focus", DefaultSet::Out},
    {"set_focusable", DefaultSet::Out},
    {"set_fullscreen", DefaultSet::Out},
    {"set_fullscreen_on_monitor", DefaultSet::Out},
    {"set_icon", DefaultSet::Out},
    {"set_ignore_cursor_events", DefaultSet::Out},
    {"set_max_size", DefaultSet::Out},
    {"set_maximizable", DefaultSet::Out},
    {"set_min_size", DefaultSet::Out},
    {"set_minimizable", DefaultSet::Out},
    {"set_overlay_icon", DefaultSet::Out},
    {"set_position", DefaultSet::Out},
    {"set_progress_bar", DefaultSet::Out},
    {"set_resizable", DefaultSet::Out},
    {"set_shadow", DefaultSet::Out},
    {"set_simple_fullscreen", DefaultSet::Out},
    {"set_size", DefaultSet::Out},
    {"set_size_constraints", DefaultSet::Out},
    {"set_skip_taskbar", DefaultSet::Out},
    {"set_theme", DefaultSet::Out},
    {"set_title", DefaultSet::Out},
    {"set_title_bar_style", DefaultSet::Out},
    {"set_visible_on_all_workspaces", DefaultSet::Out},
    {"show", DefaultSet::Out},
    {"start_dragging", DefaultSet::Out},
    {"start_resize_dragging", DefaultSet::Out},
    {"toggle_maximize", DefaultSet::Out},
    {"unmaximize", DefaultSet::Out},
    {"unminimize", DefaultSet::Out},
};

// Moving a row from Out to In has two effects at once: "print", for example, would add
// "allow-print" to this service's default set and open "plugin:webview|print" to the main window's
// local pages.
constexpr CommandGrant webviewCommands[] = {
    {"get_all_webviews", DefaultSet::In},
    {"webview_position", DefaultSet::In},
    {"webview_size", DefaultSet::In},
    {"internal_toggle_devtools", DefaultSet::In},
    {"clear_all_browsing_data", DefaultSet::Out},
    {"create_webview", DefaultSet::Out},
    {"create_webview_window", DefaultSet::Out},
    {"print", DefaultSet::Out},
    {"reparent", DefaultSet::Out},
    {"set_webview_auto_resize", DefaultSet::Out},
    {"set_webview_background_color", DefaultSet::Out},
    {"set_webview_focus", DefaultSet::Out},
    {"set_webview_position", DefaultSet::Out},
    {"set_webview_size", DefaultSet::Out},
    {"set_webview_zoom", DefaultSet::Out},
    {"webview_close", DefaultSet::Out},
    {"webview_hide", DefaultSet::Out},
    {"webview_show", DefaultSet::Out},
};

// The order of the In rows is kept in the default set, which begins "allow-version", "allow-name",
// "allow-casement-version". The vocabulary is sorted on its own and begins with "app_hide".
constexpr CommandGrant appCommands[] = {
    {"version", DefaultSet::In},
    {"name", DefaultSet::In},
    {"casement_version", DefaultSet::In},
    {"identifier", DefaultSet::In},
    {"bundle_type", DefaultSet::In},
    {"register_listener", DefaultSet::In},
    {"remove_listener", DefaultSet::In},
    {"supports_multiple_windows", DefaultSet::In},
    {"app_hide", DefaultSet::Out},
    {"app_show", DefaultSet::Out},
    {"default_window_icon", DefaultSet::Out},
    {"exit", DefaultSet::Out},
    {"fetch_data_store_identifiers", DefaultSet::Out},
    {"remove_data_store", DefaultSet::Out},
    {"set_app_theme", DefaultSet::Out},
    {"set_dock_visibility", DefaultSet::Out},
};

// A name need only be unique within its table. "new" also appears for menu and tray, and the full
// names "plugin:image|new" and "plugin:menu|new" keep them apart.
constexpr CommandGrant imageCommands[] = {
    {"new", DefaultSet::In},  {"from_bytes", DefaultSet::In}, {"from_path", DefaultSet::In},
    {"rgba", DefaultSet::In}, {"size", DefaultSet::In},
};

// This "close" is allowed by default while the window service's "close" is not; the marks don't
// affect each other because each service has its own manifest.
constexpr CommandGrant resourcesCommands[] = {
    {"close", DefaultSet::In},
};

// Every row is In, so the default set covers the whole vocabulary and a new row should be marked
// Out unless main-window pages are to have it at once. "set_icon" and "set_enabled" are allowed
// here although the window service keeps its commands of the same names out.
constexpr CommandGrant menuCommands[] = {
    {"new", DefaultSet::In},
    {"append", DefaultSet::In},
    {"prepend", DefaultSet::In},
    {"insert", DefaultSet::In},
    {"remove", DefaultSet::In},
    {"remove_at", DefaultSet::In},
    {"items", DefaultSet::In},
    {"get", DefaultSet::In},
    {"popup", DefaultSet::In},
    {"create_default", DefaultSet::In},
    {"set_as_app_menu", DefaultSet::In},
    {"set_as_window_menu", DefaultSet::In},
    {"text", DefaultSet::In},
    {"set_text", DefaultSet::In},
    {"is_enabled", DefaultSet::In},
    {"set_enabled", DefaultSet::In},
    {"set_accelerator", DefaultSet::In},
    {"set_as_windows_menu_for_nsapp", DefaultSet::In},
    {"set_as_help_menu_for_nsapp", DefaultSet::In},
    {"is_checked", DefaultSet::In},
    {"set_checked", DefaultSet::In},
    {"set_icon", DefaultSet::In},
};

// All In as well. The marks hold for this service alone: "set_title" here says nothing about the
// window command of that name, which is Out.
constexpr CommandGrant trayCommands[] = {
    {"new", DefaultSet::In},
    {"get_by_id", DefaultSet::In},
    {"remove_by_id", DefaultSet::In},
    {"set_icon", DefaultSet::In},
    {"set_menu", DefaultSet::In},
    {"set_tooltip", DefaultSet::In},
    {"set_title", DefaultSet::In},
    {"set_visible", DefaultSet::In},
    {"set_temp_dir_path", DefaultSet::In},
    {"set_icon_as_template", DefaultSet::In},
    {"set_icon_with_as_template", DefaultSet::In},
    {"set_show_menu_on_left_click", DefaultSet::In},
};

// The grant "default" takes the services' default sets in this order.
constexpr ServiceCommands services[] = {
    {"path", pathCommands},           {"event", eventCommands}, {"window", windowCommands},
    {"webview", webviewCommands},     {"app", appCommands},     {"image", imageCommands},
    {"resources", resourcesCommands}, {"menu", menuCommands},   {"tray", trayCommands},
};

} // namespace

// The span refers to a constant array, so it and the names in it stay valid for the whole run, and
// callers may hold views without copying. A new service needs its own table and a row in that
// array; a table without a row adds nothing to the grant.
std::span<const ServiceCommands> builtInServiceCommands() {
    return services;
}

} // namespace vimlo
