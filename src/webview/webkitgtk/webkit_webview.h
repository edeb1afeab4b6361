#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/window_settings.h"
#include "platform/posix/gobject_ptr.h"
#include "platform/posix/signal_connection.h"
#include "ports/predefined_action.h"
#include "ports/webview.h"
#include "shell/page_host.h"

namespace vimlo {

// How the host's schemes appear to WebKit's pages: registered custom schemes.
inline constexpr LocalOrigin webkitOrigin{OriginStyle::CustomScheme, false};

// What the web view tells its window, and asks of the host's UI around it.
struct WebkitWebviewCallbacks {
    std::function<void(bool)> fullscreenChanged;
    // A navigation the engine asks about that the web view lets through (it refuses new
    // windows itself): true when the host's UI took it and told the engine what to do.
    std::function<bool(WebKitPolicyDecision*, WebKitPolicyDecisionType)> decidePolicy;
};

// The WebKitGTK web view of a window: engine settings, navigation decisions (new windows here,
// the rest through its callbacks) and full screen; what pages ask of the host goes to its page
// host.
class WebkitWebview final : public Webview {
  public:
    WebkitWebview(std::unique_ptr<PageHost> pageHost, WebKitWebContext* context,
                  const WindowSettings& settings, WebkitWebviewCallbacks callbacks);
    ~WebkitWebview() override;
    WebkitWebview(const WebkitWebview&) = delete;
    WebkitWebview& operator=(const WebkitWebview&) = delete;

    GtkWidget* widget() const { return GTK_WIDGET(view_.get()); }
    WebKitWebView* view() const { return view_.get(); }

    // A request of the host's schemes that belongs to this web view.
    void answerSchemeRequest(WebKitURISchemeRequest* request);

    const std::string& label() const override { return pageHost_->webviewLabel(); }
    const std::string& windowLabel() const override { return pageHost_->windowLabel(); }
    bool isAlive() const override { return alive_; }
    PhysicalPosition position() const override;
    PhysicalSize size() const override;
    // WebKit starts every load it is given; a failure to load is the page's own.
    Result<void> navigate(const std::string& address) override;
    using Webview::evaluateScript;
    void evaluateScript(const std::string& script, std::function<void()> ran) override;
    void runEditingCommand(PredefinedAction action) override;

  private:
    void injectScripts(WebKitUserContentManager* manager);
    void connectSignals();
    void reportFileDragsToPageHost();

    void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* message);
    gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                            WebKitPolicyDecisionType type);
    gboolean onEnterFullscreen(WebKitWebView*);
    gboolean onLeaveFullscreen(WebKitWebView*);
    void onLoadChanged(WebKitWebView*, WebKitLoadEvent event);
    void onDestroy(GtkWidget*);

    std::unique_ptr<PageHost> pageHost_;
    WebkitWebviewCallbacks callbacks_;
    GObjectPtr<WebKitUserContentManager> contentManager_;
    GObjectPtr<WebKitWebView> view_;
    // Ended before the view is destroyed, so that its destruction reports nothing here.
    std::vector<SignalConnection> connections_;
    bool alive_ = true;
};

} // namespace vimlo
