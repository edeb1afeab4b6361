#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "access/gate.h"
#include "config/window_settings.h"
#include "services/menu_model.h"
#include "shell/bridge_router.h"
#include "webview/webview.h"
#include "window/gtk/gobject_ptr.h"

namespace vimlo {

struct AppState;

// What the web view tells its window.
struct WebviewWindowHooks {
    std::function<void(bool)> fullscreenChanged;
};

// The WebKitGTK web view of a window: engine settings, injected scripts, the bridge
// transports, new-window and close requests, full screen and file drops.
class WebkitWebview final : public Webview {
  public:
    WebkitWebview(AppState& app, WebKitWebContext* context, const WindowSettings& settings,
                  std::string windowLabel, const LocalOrigin& origin, WebviewWindowHooks hooks);
    ~WebkitWebview() override;
    WebkitWebview(const WebkitWebview&) = delete;
    WebkitWebview& operator=(const WebkitWebview&) = delete;

    GtkWidget* widget() const { return GTK_WIDGET(view_.get()); }
    WebKitWebView* view() const { return view_.get(); }

    // Requests of the host's schemes that belong to this web view.
    void answerContent(WebKitURISchemeRequest* request);
    void answerBridge(WebKitURISchemeRequest* request);

    const std::string& label() const override { return label_; }
    const std::string& windowLabel() const override { return windowLabel_; }
    bool isAlive() const override { return alive_; }
    PhysicalPosition position() const override;
    PhysicalSize size() const override;
    using Webview::evaluateScript;
    void evaluateScript(const std::string& script, std::function<void()> ran) override;
    // Copy, Cut, Paste, SelectAll, Undo and Redo, as the page's editing commands.
    void runEditingCommand(PredefinedAction action);

  private:
    void injectScripts(WebKitUserContentManager* manager);
    void connectSignals();
    void blockFileDrops();
    WebviewLabels labels() const { return {windowLabel_, label_}; }

    static void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* message,
                                gpointer self);
    static GtkWidget* onCreate(WebKitWebView*, WebKitNavigationAction*, gpointer);
    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer);
    static void onClose(WebKitWebView*, gpointer self);
    static gboolean onEnterFullscreen(WebKitWebView*, gpointer self);
    static gboolean onLeaveFullscreen(WebKitWebView*, gpointer self);
    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static void onDestroy(GtkWidget*, gpointer self);

    AppState& app_;
    std::string label_;
    std::string windowLabel_;
    LocalOrigin origin_;
    Gate gate_;
    BridgeRouter router_;
    WebviewWindowHooks hooks_;
    GObjectPtr<WebKitWebView> view_;
    bool alive_ = true;
    // Calls dropped for a wrong key get no answer; their requests are let go when the
    // page that made them is gone.
    std::vector<GObjectPtr<WebKitURISchemeRequest>> unanswered_;
};

} // namespace vimlo
