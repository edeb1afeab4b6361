/*
 * Joins one WebKitGTK view to its page host: script messages, scheme requests, load events and
 * file drags go to the page host, while scripts, editing commands and navigations go to the
 * engine. The constructor fills the content manager before the view exists and connects the
 * signals after. Signal handlers borrow this object, so the destructor ends the connections before
 * it destroys the widget. If GTK destroys the widget first, alive_ turns false, and scripts and
 * editing commands no longer reach the engine.
 */
#include "webview/webkitgtk/webkit_webview.h"

#include "platform/posix/user_data_callback.h"
#include "webview/webkitgtk/scheme_exchange.h"

namespace vimlo {
namespace {

GObjectPtr<WebKitSettings> engineSettings(const WindowSettings& settings) {
    GObjectPtr<WebKitSettings> engine(webkit_settings_new());
    // Developer tools are off in this build: no inspector in the context menu, and F12
    // and Ctrl+Shift+I do nothing.
    webkit_settings_set_enable_developer_extras(engine.get(), FALSE);
    webkit_settings_set_enable_javascript(engine.get(), !settings.javascriptDisabled);
    webkit_settings_set_javascript_can_open_windows_automatically(engine.get(), FALSE);
    webkit_settings_set_enable_back_forward_navigation_gestures(engine.get(), FALSE);
    // Without a user agent in the settings, the engine keeps its own default.
    if (settings.userAgent) {
        webkit_settings_set_user_agent(engine.get(), settings.userAgent->c_str());
    }
    return engine;
}

std::vector<std::string> droppedPaths(GtkSelectionData* data) {
    std::vector<std::string> paths;
    g_auto(GStrv) uris = gtk_selection_data_get_uris(data);
    // The list is null when the dragged data holds no URIs; the result is then empty.
    for (gchar** uri = uris; uri && *uri; ++uri) {
        g_autofree gchar* path = g_filename_from_uri(*uri, nullptr, nullptr);
        if (path) {
            paths.emplace_back(path);
        }
    }
    return paths;
}

bool opensNewWindow(WebKitContextMenuAction action) {
    switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW:
        return true;
    default:
        return false;
    }
}

// No page opens a window here, so the menu offers none; the rest of it stays.
void removeNewWindowItems(WebKitContextMenu* menu) {
    // Goes from the last item to the first, so that a removal does not shift the items still to be
    // visited. With three items `at` is 2, 1, 0; the test comes before the decrement, so an empty
    // menu never enters the loop.
    for (guint at = webkit_context_menu_get_n_items(menu); at-- > 0;) {
        WebKitContextMenuItem* item = webkit_context_menu_get_item_at_position(menu, at);
        if (opensNewWindow(webkit_context_menu_item_get_stock_action(item))) {
            webkit_context_menu_remove(menu, item);
        }
    }
}

} // namespace

WebkitWebview::WebkitWebview(std::unique_ptr<PageHost> pageHost, WebKitWebContext* context,
                             const WindowSettings& settings, WebkitWebviewCallbacks callbacks)
    : pageHost_(std::move(pageHost)), callbacks_(std::move(callbacks)),
      contentManager_(webkit_user_content_manager_new()) {
    WebKitUserContentManager* manager = contentManager_.get();
    webkit_user_content_manager_register_script_message_handler(manager, "ipc");
    connections_.emplace_back(manager, "script-message-received::ipc", this,
                              &WebkitWebview::onScriptMessage);
    // The manager has its scripts before the view is created, so the first document already gets
    // them.
    injectScripts(manager);

    GObjectPtr<WebKitWebsitePolicies> policies(
        webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr));
    const GObjectPtr<WebKitSettings> engine = engineSettings(settings);
    // The context, content manager and website policies can be given only at construction. A new
    // widget starts with a floating reference; sinking it makes view_ an owner, so the pointer
    // stays valid even after GTK has destroyed the widget.
    view_ = GObjectPtr<WebKitWebView>::sink(WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", manager,
                     "settings", engine.get(), "website-policies", policies.get(), nullptr)));
    connectSignals();
    // Without this the web view's own drag handlers stay in charge, and pages receive dropped
    // files as usual.
    if (settings.dragDropEnabled) {
        reportFileDragsToPageHost();
    }
}

WebkitWebview::~WebkitWebview() {
    // The content manager may outlive this object inside the engine.
    connections_.clear();
    // False when GTK destroyed the widget already, for example together with its window.
    if (alive_) {
        gtk_widget_destroy(widget());
    }
}

void WebkitWebview::injectScripts(WebKitUserContentManager* manager) {
    for (const std::string& source : pageHost_->documentScripts()) {
        WebKitUserScript* script =
            webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(manager, script);
        // The manager holds its own reference to the script, so ours is given back.
        webkit_user_script_unref(script);
    }
}

void WebkitWebview::connectSignals() {
    WebKitWebView* view = view_.get();
    // No page opens a window; the page that asked stays.
    connections_.emplace_back(
        view, "create",
        [](WebKitWebView*, WebKitNavigationAction*) -> GtkWidget* { return nullptr; });
    connections_.emplace_back(view, "decide-policy", this, &WebkitWebview::onDecidePolicy);
    connections_.emplace_back(
        view, "context-menu",
        [](WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*) -> gboolean {
            removeNewWindowItems(menu);
            // FALSE lets the engine show the shortened menu; TRUE would suppress it altogether.
            return FALSE;
        });
    connections_.emplace_back(view, "enter-fullscreen", this, &WebkitWebview::onEnterFullscreen);
    connections_.emplace_back(view, "leave-fullscreen", this, &WebkitWebview::onLeaveFullscreen);
    connections_.emplace_back(view, "load-changed", this, &WebkitWebview::onLoadChanged);
    connections_.emplace_back(view, "destroy", this, &WebkitWebview::onDestroy);
}

void WebkitWebview::answerSchemeRequest(WebKitURISchemeRequest* request) {
    // Both callbacks share this reference, so the request stays valid if the page host answers
    // after this function has returned.
    const auto held = GObjectPtr<WebKitURISchemeRequest>::retain(request);
    pageHost_->schemeRequest(
        readSchemeRequest(request),
        {[held](const HttpResponse& response) { finishSchemeRequest(held.get(), response); },
         [held] { failSchemeRequest(held.get()); }});
}

PhysicalPosition WebkitWebview::position() const {
    // From the window's top left: the web view sits in containers with windows of their own
    // (the pages' stack), to which its allocation is relative.
    int x = 0;
    int y = 0;
    gtk_widget_translate_coordinates(widget(), gtk_widget_get_toplevel(widget()), 0, 0, &x, &y);
    // GTK measures in logical pixels and callers expect physical ones: at scale factor 2, a view
    // at (10, 40) is reported at (20, 80).
    const int scale = gtk_widget_get_scale_factor(widget());
    return {x * scale, y * scale};
}

PhysicalSize WebkitWebview::size() const {
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget(), &allocation);
    const int scale = gtk_widget_get_scale_factor(widget());
    return {static_cast<std::uint32_t>(allocation.width * scale),
            static_cast<std::uint32_t>(allocation.height * scale)};
}

Result<void> WebkitWebview::navigate(const std::string& address) {
    webkit_web_view_load_uri(view_.get(), address.c_str());
    return succeeded();
}

void WebkitWebview::evaluateScript(const std::string& script, std::function<void()> ran) {
    if (!alive_) {
        // The script is dropped, but the callback still runs, here before the function returns, so
        // that nobody waits for it forever.
        if (ran) {
            ran();
        }
        return;
    }
    if (!ran) {
        // With no callback the engine discards the result, and errors in the script go unreported
        // here.
        webkit_web_view_evaluate_javascript(view_.get(), script.c_str(),
                                            static_cast<gssize>(script.size()), nullptr, nullptr,
                                            nullptr, nullptr, nullptr);
        return;
    }
    // WebKit finishes every evaluation, with an error when the page went first.
    const auto finished = callOnce<void(GObject*, GAsyncResult*)>(
        [ran = std::move(ran)](GObject* view, GAsyncResult* result) {
            g_autoptr(GError) error = nullptr;
            // Finishing hands over a value or an error; both are taken only to be released, since
            // `ran` tells that the evaluation is over, not how it went.
            const GObjectPtr<JSCValue> value(
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error));
            ran();
        });
    webkit_web_view_evaluate_javascript(view_.get(), script.c_str(),
                                        static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, finished.function, finished.data);
}

void WebkitWebview::runEditingCommand(PredefinedAction action) {
    const char* command = nullptr;
    switch (action) {
    case PredefinedAction::Copy:
        command = WEBKIT_EDITING_COMMAND_COPY;
        break;
    case PredefinedAction::Cut:
        command = WEBKIT_EDITING_COMMAND_CUT;
        break;
    case PredefinedAction::Paste:
        command = WEBKIT_EDITING_COMMAND_PASTE;
        break;
    case PredefinedAction::SelectAll:
        command = WEBKIT_EDITING_COMMAND_SELECT_ALL;
        break;
    case PredefinedAction::Undo:
        command = WEBKIT_EDITING_COMMAND_UNDO;
        break;
    case PredefinedAction::Redo:
        command = WEBKIT_EDITING_COMMAND_REDO;
        break;
    default:
        // The remaining actions have no editing command in the engine.
        return;
    }
    if (alive_) {
        webkit_web_view_execute_editing_command(view_.get(), command);
    }
}

void WebkitWebview::onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* message) {
    // The posted value is converted as JavaScript's String() would do it, so a page has to post
    // text: a plain object would arrive as "[object Object]".
    g_autofree gchar* text = jsc_value_to_string(webkit_javascript_result_get_js_value(message));
    // WebKit does not say which frame or origin sent a script message, so the sender
    // is unknown and the call counts as remote.
    pageHost_->channelMessage(text ? text : "", "",
                              [this](const std::string& script) { evaluateScript(script); });
}

// TRUE tells the engine that the decision has been made; FALSE leaves it to the engine's default,
// which goes ahead. An empty decidePolicy callback therefore allows the navigation.
gboolean WebkitWebview::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                       WebKitPolicyDecisionType type) {
    // No page opens a window; the page that asked stays.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    // Every other navigation is allowed, unless the host's UI takes it (a link for another
    // program).
    return callbacks_.decidePolicy && callbacks_.decidePolicy(decision, type);
}

gboolean WebkitWebview::onEnterFullscreen(WebKitWebView*) {
    // Called without a check, unlike decidePolicy, so the window must supply this callback. The
    // FALSE below lets the engine carry on into full screen; TRUE would stop it.
    callbacks_.fullscreenChanged(true);
    return FALSE;
}

gboolean WebkitWebview::onLeaveFullscreen(WebKitWebView*) {
    callbacks_.fullscreenChanged(false);
    return FALSE;
}

// Only two stages matter to the page host: a load has begun, while the old document may still be
// showing, and the new document has taken its place. Redirects and the end of loading are passed
// over.
void WebkitWebview::onLoadChanged(WebKitWebView*, WebKitLoadEvent event) {
    if (event == WEBKIT_LOAD_STARTED) {
        pageHost_->navigationStarted();
    } else if (event == WEBKIT_LOAD_COMMITTED) {
        // At this stage redirects have been followed, so this is the address of the document
        // itself, not the one first asked for.
        const char* address = webkit_web_view_get_uri(view_.get());
        pageHost_->documentCommitted(address ? address : "");
    }
}

void WebkitWebview::onDestroy(GtkWidget*) {
    // Cleared before closed() runs, so that a script the page host evaluates from there is dropped
    // instead of reaching a destroyed view.
    alive_ = false;
    pageHost_->closed();
}

// Turns GTK's drag signals into Enter, Over, Drop and Leave. Paths arrive asynchronously: the
// first motion asks for them and their arrival is reported as Enter, later motions are Over, and a
// drop asks again and is reported as Drop. Two marks on the drag context, which lasts as long as
// the drag, carry this state between the handlers.
void WebkitWebview::reportFileDragsToPageHost() {
    // Our handlers run before the web view's own and stop the signal, so a dropped file
    // never reaches the page and is never opened; the page host reports the drag instead.
    const auto position = [](GtkWidget* widget, gint x, gint y) -> PhysicalPosition {
        const int scale = gtk_widget_get_scale_factor(widget);
        return {x * scale, y * scale};
    };
    // The handlers keep plain references to the page host; this holds because the destructor
    // clears connections_ before pageHost_ is released.
    PageHost& pageHost = *pageHost_;
    WebKitWebView* view = view_.get();
    connections_.emplace_back(
        view, "drag-motion",
        [&pageHost, position](GtkWidget* widget, GdkDragContext* context, gint x, gint y,
                              guint time) -> gboolean {
            // A handler that returns TRUE for drag-motion has to give the source a status on every
            // motion, or the drop is not offered.
            gdk_drag_status(context, GDK_ACTION_COPY, time);
            if (!g_object_get_data(G_OBJECT(context), "casement-entered")) {
                g_object_set_data(G_OBJECT(context), "casement-entered", GINT_TO_POINTER(1));
                gtk_drag_get_data(widget, context, gdk_atom_intern_static_string("text/uri-list"),
                                  time);
            } else {
                pageHost.fileDrag(FileDrag::Over, {}, position(widget, x, y));
            }
            return TRUE;
        });
    connections_.emplace_back(
        view, "drag-drop",
        [](GtkWidget* widget, GdkDragContext* context, gint, gint, guint time) -> gboolean {
            // Set before the data is asked for, because drag-data-received is the same signal for
            // both requests and has only this mark to tell a drop from an entry.
            g_object_set_data(G_OBJECT(context), "casement-dropped", GINT_TO_POINTER(1));
            gtk_drag_get_data(widget, context, gdk_atom_intern_static_string("text/uri-list"),
                              time);
            return TRUE;
        });
    connections_.emplace_back(
        view, "drag-data-received",
        [&pageHost, position](GtkWidget* widget, GdkDragContext* context, gint x, gint y,
                              GtkSelectionData* data, guint, guint time) {
            // This signal has no return value to stop it with, so the emission is ended by name;
            // otherwise the web view's own handler would take the data as well.
            g_signal_stop_emission_by_name(widget, "drag-data-received");
            const bool dropped = g_object_get_data(G_OBJECT(context), "casement-dropped");
            pageHost.fileDrag(dropped ? FileDrag::Drop : FileDrag::Enter, droppedPaths(data),
                              position(widget, x, y));
            if (dropped) {
                // Only a drop ends the drag; after an entry it is still under way. The arguments
                // report success and tell the source not to delete its files.
                gtk_drag_finish(context, TRUE, FALSE, time);
            }
        });
    connections_.emplace_back(view, "drag-leave",
                              [&pageHost](GtkWidget* widget, GdkDragContext* context, guint) {
                                  // GTK also emits drag-leave just before drag-drop, so a drop
                                  // reaches the page host as Leave and then Drop.
                                  g_signal_stop_emission_by_name(widget, "drag-leave");
                                  // With the mark gone, a drag that comes back asks for its paths
                                  // again and is reported as a new Enter.
                                  g_object_set_data(G_OBJECT(context), "casement-entered", nullptr);
                                  pageHost.fileDrag(FileDrag::Leave, {}, {});
                              });
}

} // namespace vimlo
