#pragma once

#include <webkit2/webkit2.h>

#include <map>
#include <string>
#include <vector>

#include "platform/posix/gobject_ptr.h"
#include "platform/posix/signal_connection.h"

namespace vimlo {

class WebkitWebview;

// The engine's web contexts, one per profile folder, each serving the host's schemes, and
// the web views whose scheme requests they hand on. Used on the main thread.
class WebContexts {
  public:
    WebContexts() = default;
    WebContexts(const WebContexts&) = delete;
    WebContexts& operator=(const WebContexts&) = delete;

    // The context of a profile folder, made with the first web view that uses it; its cache
    // goes to the user's cache folder under `cacheName`.
    WebKitWebContext* forProfile(const std::string& profileFolder, const std::string& cacheName);

    // The web view's scheme requests reach it from now on, until it is forgotten.
    void add(WebkitWebview& webview);
    void forget(WebKitWebView* view) {
        webviews_.erase(view);
        tlsRetries_.erase(view);
    }

  private:
    void onSchemeRequest(WebKitURISchemeRequest* request);
    gboolean trustAgainAfterNetworkRestart(WebKitWebView* view, gchar* failingAddress,
                                           GTlsCertificate* certificate, GTlsCertificateFlags);

    std::map<std::string, GObjectPtr<WebKitWebContext>> contexts_;
    std::map<WebKitWebView*, WebkitWebview*> webviews_;
    // When each web view last had the test certificate trusted again.
    std::map<WebKitWebView*, gint64> tlsRetries_;
    std::vector<SignalConnection> connections_;
};

} // namespace vimlo
