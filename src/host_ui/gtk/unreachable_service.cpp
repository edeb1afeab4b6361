#include "host_ui/gtk/unreachable_service.h"

#include "config/build_settings.h"
#include "conveniences/unreachable_page.h"

namespace vimlo {

NavigationFailure navigationFailureOf(const GError* error) {
    if (error->domain == WEBKIT_NETWORK_ERROR) {
        return error->code == WEBKIT_NETWORK_ERROR_CANCELLED ? NavigationFailure::Cancelled
                                                             : NavigationFailure::Other;
    }
    if (error->domain == WEBKIT_POLICY_ERROR) {
        return NavigationFailure::InterruptedByPolicy;
    }
    if (error->domain == WEBKIT_PLUGIN_ERROR) {
        return NavigationFailure::HandledByPlugin;
    }
    if (error->domain == WEBKIT_DOWNLOAD_ERROR) {
        return NavigationFailure::BecameDownload;
    }
    if (error->domain == G_TLS_ERROR) {
        return NavigationFailure::TlsFailed;
    }
    if (error->domain == G_RESOLVER_ERROR) {
        return NavigationFailure::NameNotResolved;
    }
    if (error->domain != G_IO_ERROR) {
        return NavigationFailure::Other;
    }
    switch (error->code) {
    case G_IO_ERROR_CONNECTION_REFUSED:
        return NavigationFailure::ConnectionRefused;
    case G_IO_ERROR_CONNECTION_CLOSED:
    case G_IO_ERROR_NOT_CONNECTED:
    // What libsoup reports for a connection that ended before any answer.
    case G_IO_ERROR_PARTIAL_INPUT:
        return NavigationFailure::ConnectionReset;
    case G_IO_ERROR_TIMED_OUT:
        return NavigationFailure::TimedOut;
    case G_IO_ERROR_HOST_NOT_FOUND:
        return NavigationFailure::NameNotResolved;
    case G_IO_ERROR_HOST_UNREACHABLE:
    case G_IO_ERROR_NETWORK_UNREACHABLE:
        return NavigationFailure::NetworkUnreachable;
    case G_IO_ERROR_PROXY_FAILED:
    case G_IO_ERROR_PROXY_AUTH_FAILED:
    case G_IO_ERROR_PROXY_NEED_AUTH:
    case G_IO_ERROR_PROXY_NOT_ALLOWED:
        return NavigationFailure::ProxyFailed;
    case G_IO_ERROR_CANCELLED:
        return NavigationFailure::Cancelled;
    default:
        return NavigationFailure::Other;
    }
}

UnreachableService::UnreachableService(WebKitWebView* view, UiLanguage language)
    : view_(view), language_(language) {
    connections_.emplace_back(view_, "load-failed", this, &UnreachableService::onLoadFailed);
    connections_.emplace_back(view_, "load-changed", this, &UnreachableService::onLoadChanged);
    connections_.emplace_back(view_, "destroy", this, &UnreachableService::onViewGone);
    connections_.emplace_back(g_network_monitor_get_default(), "network-changed", this,
                              &UnreachableService::onNetworkChanged);
    // A network manager reports the network back by its availability; a route change alone
    // may come before the connection is usable, or not at all.
    connections_.emplace_back(g_network_monitor_get_default(), "notify::network-available", this,
                              &UnreachableService::onNetworkAvailability);
}

gboolean UnreachableService::onLoadFailed(WebKitWebView*, WebKitLoadEvent event,
                                          gchar* failingAddress, GError* error) {
    // A load that failed after its commit had an HTTP answer, which is the service's to show.
    if (event != WEBKIT_LOAD_STARTED || !failingAddress) {
        return FALSE;
    }
    const NavigationFailure failure = navigationFailureOf(error);
    if (!showsUnreachablePage(failure)) {
        return FALSE;
    }
    show(failingAddress, failure);
    return TRUE;
}

void UnreachableService::show(const std::string& failedAddress, NavigationFailure failure) {
    retries_.pageSent(failedAddress);
    retryTime_.cancel();
    loadingOwnPage_ = true;
    const std::string page =
        unreachablePageHtml(failedAddress, build::serviceHost, failure, language_);
    // Shown as the failed address's content, with no history entry of its own: Back leaves
    // it, and a reload loads the failed address.
    webkit_web_view_load_alternate_html(view_, page.c_str(), failedAddress.c_str(), nullptr);
}

void UnreachableService::onLoadChanged(WebKitWebView*, WebKitLoadEvent event) {
    if (event != WEBKIT_LOAD_COMMITTED) {
        return;
    }
    if (loadingOwnPage_) {
        loadingOwnPage_ = false;
        retryTime_ = Timeout(retries_.pageShown(), [this] { retryNow(); });
        return;
    }
    retries_.otherPageShown();
    retryTime_.cancel();
}

void UnreachableService::onNetworkChanged(GNetworkMonitor*, gboolean available) {
    if (available && retries_.networkBack()) {
        retryNow();
    }
}

void UnreachableService::onNetworkAvailability(GNetworkMonitor* monitor, GParamSpec*) {
    onNetworkChanged(monitor, g_network_monitor_get_network_available(monitor));
}

void UnreachableService::retryNow() {
    if (!retries_.retryDue()) {
        return;
    }
    // A load under way (a Retry, a reload, a link elsewhere) is not interrupted; the page
    // asks again later if it is still there.
    if (!webkit_web_view_is_loading(view_)) {
        webkit_web_view_evaluate_javascript(view_, unreachablePageRetryScript, -1, nullptr, nullptr,
                                            nullptr, nullptr, nullptr);
    }
    retryTime_ = Timeout(retries_.nextDelay(), [this] { retryNow(); });
}

void UnreachableService::onViewGone(GtkWidget*) {
    retryTime_.cancel();
    retries_.otherPageShown();
    connections_.clear();
}

} // namespace vimlo
