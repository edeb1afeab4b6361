#include "webview/webkitgtk/web_contexts.h"

#include <fcntl.h>
#include <glib/gstdio.h>

#include <optional>
#include <vector>

#include "config/build_settings.h"
#include "content/local_origin.h"
#include "http/url.h"
#include "platform/posix/user_data_callback.h"
#include "shell/page_host.h"
#include "webview/webkitgtk/scheme_exchange.h"
#include "webview/webkitgtk/user_language.h"
#include "webview/webkitgtk/webkit_webview.h"

namespace vimlo {
namespace {

// The texts as the C list the engine takes; valid while `texts` is.
std::vector<const gchar*> nullTerminated(const std::vector<std::string>& texts) {
    std::vector<const gchar*> list;
    for (const std::string& text : texts) {
        list.push_back(text.c_str());
    }
    list.push_back(nullptr);
    return list;
}

// The loopback test service's certificate, in builds that name one.
GObjectPtr<GTlsCertificate> testCertificate() {
    if (!*build::trustedTestCertificate) {
        return {};
    }
    return GObjectPtr<GTlsCertificate>(
        g_tls_certificate_new_from_pem(build::trustedTestCertificate, -1, nullptr));
}

std::optional<std::string> serviceHostName() {
    const auto service = parseAbsoluteUrl(std::string("https://") + build::serviceHost);
    return service ? std::optional(service->host) : std::nullopt;
}

// Trust for the loopback test service's certificate exists only in builds that name one,
// and only for the configured service host.
void trustTestCertificate(WebKitWebContext* context) {
    const auto certificate = testCertificate();
    const auto host = serviceHostName();
    if (certificate && host) {
        webkit_web_context_allow_tls_certificate_for_host(context, certificate.get(),
                                                          host->c_str());
    }
}

// WebKitGTK 2.50 forgets the certificates allowed for a host when its network process ends
// and a new one starts, so the test service's pages fail from then on. Whether a refused
// certificate is exactly the trusted one of exactly the service host; needed only in builds
// that trust a test certificate.
bool isTheTrustedCertificate(const char* failingAddress, GTlsCertificate* certificate) {
    const auto pinned = testCertificate();
    const auto host = serviceHostName();
    const auto failing = parseAbsoluteUrl(failingAddress ? failingAddress : "");
    return pinned && host && failing && failing->host == *host &&
           g_tls_certificate_is_same(certificate, pinned.get());
}

// Cookies with an expiry are kept in the profile folder, as a browser keeps them; session
// cookies go when the program ends. The store is made readable by the user alone before the
// engine opens it, and keeps its mode from then on.
void keepCookies(WebKitWebsiteDataManager* data, const std::string& profileFolder) {
    g_autofree gchar* store = g_build_filename(profileFolder.c_str(), "cookies.sqlite", nullptr);
    const int made = g_open(store, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (made >= 0) {
        g_close(made, nullptr);
    }
    webkit_cookie_manager_set_persistent_storage(
        webkit_website_data_manager_get_cookie_manager(data), store,
        WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
}

} // namespace

WebKitWebContext* WebContexts::forProfile(const std::string& profileFolder,
                                          const std::string& cacheName) {
    if (const auto found = contexts_.find(profileFolder); found != contexts_.end()) {
        return found->second.get();
    }
    g_autofree gchar* cacheFolder =
        g_build_filename(g_get_user_cache_dir(), cacheName.c_str(), nullptr);
    GObjectPtr<WebKitWebsiteDataManager> data(
        webkit_website_data_manager_new("base-data-directory", profileFolder.c_str(),
                                        "base-cache-directory", cacheFolder, nullptr));
    keepCookies(data.get(), profileFolder);
    GObjectPtr<WebKitWebContext> context(
        webkit_web_context_new_with_website_data_manager(data.get()));
    webkit_web_context_set_sandbox_enabled(context.get(), TRUE);

    // Spelling is checked in the user's languages that have a dictionary installed; the
    // engine passes over those that have none.
    const std::vector<std::string> spelling = userSpellingLanguages();
    if (!spelling.empty()) {
        webkit_web_context_set_spell_checking_languages(context.get(),
                                                        nullTerminated(spelling).data());
        webkit_web_context_set_spell_checking_enabled(context.get(), TRUE);
    }

    // The engine weighs them in this order for Accept-Language.
    webkit_web_context_set_preferred_languages(context.get(),
                                               nullTerminated(userAcceptedLanguages()).data());

    // Secure, so that https pages reach the bridge and get the gate's answers; never local
    // or display-isolated, which would block every request.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context.get());
    for (const std::string_view scheme : hostSchemeNames) {
        const std::string name(scheme);
        const auto answer = keptUntilDestroyed<void(WebKitURISchemeRequest*)>(
            [this](WebKitURISchemeRequest* request) { onSchemeRequest(request); });
        webkit_web_context_register_uri_scheme(context.get(), name.c_str(), answer.function,
                                               answer.data, answer.destroy);
        webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
    }
    webkit_security_manager_register_uri_scheme_as_cors_enabled(
        security, std::string(bridgeSchemeName).c_str());
    trustTestCertificate(context.get());

    WebKitWebContext* made = context.get();
    contexts_.emplace(profileFolder, std::move(context));
    return made;
}

void WebContexts::add(WebkitWebview& webview) {
    webviews_[webview.view()] = &webview;
    if (*build::trustedTestCertificate) {
        connections_.emplace_back(webview.view(), "load-failed-with-tls-errors", this,
                                  &WebContexts::trustAgainAfterNetworkRestart);
    }
}

gboolean WebContexts::trustAgainAfterNetworkRestart(WebKitWebView* view, gchar* failingAddress,
                                                    GTlsCertificate* certificate,
                                                    GTlsCertificateFlags) {
    // The trusted certificate is allowed again and the page loaded once more; at most every
    // few seconds, so that a refusal for any other reason cannot loop.
    static constexpr gint64 retryMicroseconds = 5 * G_USEC_PER_SEC;
    const gint64 now = g_get_monotonic_time();
    const auto last = tlsRetries_.find(view);
    if (!isTheTrustedCertificate(failingAddress, certificate) ||
        (last != tlsRetries_.end() && now - last->second < retryMicroseconds)) {
        return FALSE;
    }
    tlsRetries_[view] = now;
    trustTestCertificate(webkit_web_view_get_context(view));
    webkit_web_view_load_uri(view, failingAddress);
    return TRUE;
}

void WebContexts::onSchemeRequest(WebKitURISchemeRequest* request) {
    if (const auto found = webviews_.find(webkit_uri_scheme_request_get_web_view(request));
        found != webviews_.end()) {
        found->second->answerSchemeRequest(request);
        return;
    }
    if (const auto answer = answerWithoutWebview(readSchemeRequest(request), webkitOrigin)) {
        finishSchemeRequest(request, *answer);
    } else {
        g_autoptr(GError) gone =
            g_error_new_literal(G_IO_ERROR, G_IO_ERROR_CLOSED, "the web view is gone");
        webkit_uri_scheme_request_finish_error(request, gone);
    }
}

} // namespace vimlo
