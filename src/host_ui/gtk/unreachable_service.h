#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "conveniences/navigation_failure.h"
#include "conveniences/ui_texts.h"
#include "conveniences/unreachable_retries.h"
#include "platform/posix/signal_connection.h"
#include "platform/posix/timeout.h"

namespace vimlo {

// The engine's error for a failed load, as the portable rules name it.
NavigationFailure navigationFailureOf(const GError* error);

// A top-level load that got no HTTP answer shows the host's own page in place of the
// engine's, for the failed address (see conveniences/unreachable_page.h). While it is shown
// the page is asked to probe again on a growing delay and at once when the system reports
// the network back; it loads the failed address as soon as the service answers.
class UnreachableService {
  public:
    // The view outlives this, or tells it it went.
    UnreachableService(WebKitWebView* view, UiLanguage language);
    UnreachableService(const UnreachableService&) = delete;
    UnreachableService& operator=(const UnreachableService&) = delete;

  private:
    gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent event, gchar* failingAddress,
                          GError* error);
    void onLoadChanged(WebKitWebView*, WebKitLoadEvent event);
    void onNetworkChanged(GNetworkMonitor*, gboolean available);
    void onNetworkAvailability(GNetworkMonitor* monitor, GParamSpec*);
    void onViewGone(GtkWidget*);
    void show(const std::string& failedAddress, NavigationFailure failure);
    void retryNow();

    WebKitWebView* view_;
    UiLanguage language_;
    UnreachableRetries retries_;
    // The host's page is being loaded.
    bool loadingOwnPage_ = false;
    Timeout retryTime_;
    std::vector<SignalConnection> connections_;
};

} // namespace vimlo
