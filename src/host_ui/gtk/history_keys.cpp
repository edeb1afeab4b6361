/*
 * Injects a script into every frame at document start and turns the words it posts, back or
 * forward, into calls of go_. The script and the message handler sit on the view's content manager
 * and must name the same script world, or the posts do not reach onMessage.
 */
#include "host_ui/gtk/history_keys.h"

#include <string>
#include <string_view>

#include "vimlo_host_ui_gtk_scripts_js.h"

namespace vimlo {
namespace {

// The host's own script world and the handler its script posts to: neither is visible to
// the page's scripts.
constexpr const char* hostWorld = "casement-host";
// Also the detail of the signal the constructor connects to: changed in one place only, messages
// would stop arriving.
constexpr const char* handlerName = "casementHistory";

} // namespace

HistoryKeys::HistoryKeys(WebKitWebView* view, std::function<void(Convenience)> go)
    : go_(std::move(go)) {
    WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
    webkit_user_content_manager_register_script_message_handler_in_world(manager, handlerName,
                                                                         hostWorld);
    const std::string source(embedded::historyKeysJs);
    WebKitUserScript* script = webkit_user_script_new_for_world(
        source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, hostWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
    connection_ = SignalConnection(manager, "script-message-received::casementHistory", this,
                                   &HistoryKeys::onMessage);
}

void HistoryKeys::onMessage(WebKitUserContentManager*, WebKitJavascriptResult* message) {
    // The conversion returns a string the caller must free. Text other than the two words is
    // ignored.
    g_autofree gchar* text = jsc_value_to_string(webkit_javascript_result_get_js_value(message));
    const std::string_view direction = text ? text : "";
    if (direction == "back") {
        go_(Convenience::Back);
    } else if (direction == "forward") {
        go_(Convenience::Forward);
    }
}

} // namespace vimlo
