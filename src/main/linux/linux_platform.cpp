/*
 * Opens GTK windows with WebKitGTK views and answers the requests their pages make under the two
 * custom schemes. createWindow settles the profile folder, takes that folder's web context, builds
 * window and view, and gives both to the app's window table. Scheme requests come back through
 * static callbacks that carry the platform as user data and find the view concerned in a map. A
 * view must therefore be in that map before it loads anything, and the platform must outlive its
 * contexts and windows.
 */
#include "main/linux/linux_platform.h"

#include <cerrno>
#include <cstring>

#include "access/bridge_request.h"
#include "config/automation.h"
#include "config/build_settings.h"
#include "content/scheme_answer.h"
#include "http/url.h"
#include "shell/app_state.h"
#include "text/language_tag.h"
#include "vimlo_icon_png.h"
#include "webview/webkitgtk/scheme_exchange.h"
#include "webview/webkitgtk/webkit_webview.h"
#include "window/gtk/gtk_event_loop.h"
#include "window/gtk/gtk_main_window.h"

namespace vimlo {
namespace {

constexpr LocalOrigin linuxOrigin{OriginStyle::CustomScheme, false};

// The window and its web view, as the window table holds them.
class LinuxHostWindow final : public HostWindow {
  public:
    LinuxHostWindow(LinuxPlatform& platform, std::unique_ptr<GtkMainWindow> window,
                    std::unique_ptr<WebkitWebview> webview)
        : platform_(platform), window_(std::move(window)), webview_(std::move(webview)) {}
    // Runs while the members still exist, so the view's pointer can still serve as the key to
    // forget.
    ~LinuxHostWindow() override { platform_.forgetWebview(webview_->view()); }
    LinuxHostWindow(const LinuxHostWindow&) = delete;
    LinuxHostWindow& operator=(const LinuxHostWindow&) = delete;

    Window& window() override { return *window_; }
    Webview& webview() override { return *webview_; }

  private:
    LinuxPlatform& platform_;
    std::unique_ptr<GtkMainWindow> window_;
    // Declared after the window so that it is destroyed first: its fullscreen hook holds a bare
    // pointer to that window.
    std::unique_ptr<WebkitWebview> webview_;
};

// Languages from the locale the user chose for messages.
std::vector<std::string> preferredLanguages() {
    // The first variable that is set and not empty decides alone. If LC_ALL holds a value that
    // gives no tag, the result is empty and LANG is not consulted.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = g_getenv(variable);
        if (value && *value) {
            if (const auto tag = languageTagFromLocale(value)) {
                return {*tag};
            }
            return {};
        }
    }
    return {};
}

std::string firstAddress(const WindowSettings& settings) {
    // An external address is returned as written and the local index.html becomes the origin's own
    // first address. Other local paths fall through and get exactly one leading slash added if
    // they have none: "settings.html" and "/settings.html" both end in "/settings.html" after the
    // origin.
    if (settings.url.kind != WebviewUrl::Kind::Local || settings.url.value == "index.html") {
        return settings.url.kind == WebviewUrl::Kind::Local ? linuxOrigin.firstAddress()
                                                            : settings.url.value;
    }
    const std::string& path = settings.url.value;
    return linuxOrigin.windowOrigin() + (path.starts_with('/') ? path : "/" + path);
}

// Trust for the loopback test service's certificate exists only in builds that name one,
// and only for the configured service host.
void trustTestCertificate(WebKitWebContext* context) {
    if (!*build::trustedTestCertificate) {
        return;
    }
    // Parsed for the bare host, which is what the WebKit call takes: a setting of "localhost:8443"
    // would give "localhost". The scheme is put in front because the parser accepts only absolute
    // addresses.
    const auto service = parseAbsoluteUrl(std::string("https://") + build::serviceHost);
    GError* error = nullptr;
    GTlsCertificate* certificate =
        g_tls_certificate_new_from_pem(build::trustedTestCertificate, -1, &error);
    if (!certificate || !service) {
        g_clear_error(&error);
        return;
    }
    webkit_web_context_allow_tls_certificate_for_host(context, certificate, service->host.c_str());
    g_object_unref(certificate);
}

} // namespace

// Decodes the embedded PNG into rows of four bytes per pixel with no padding between them; nullopt
// when it cannot be decoded.
std::optional<RgbaImage> LinuxPlatform::makeDefaultWindowIcon() {
    GInputStream* stream = g_memory_input_stream_new_from_data(
        embedded::icon256Png.data(), static_cast<gssize>(embedded::icon256Png.size()), nullptr);
    GdkPixbuf* decoded = gdk_pixbuf_new_from_stream(stream, nullptr, nullptr);
    g_object_unref(stream);
    if (!decoded) {
        return std::nullopt;
    }
    // Gives a new pixbuf with an alpha channel whatever the source had, which the four bytes per
    // pixel below rely on. FALSE means no colour is turned transparent.
    GdkPixbuf* pixbuf = gdk_pixbuf_add_alpha(decoded, FALSE, 0, 0, 0);
    g_object_unref(decoded);
    RgbaImage image;
    image.width = static_cast<std::uint32_t>(gdk_pixbuf_get_width(pixbuf));
    image.height = static_cast<std::uint32_t>(gdk_pixbuf_get_height(pixbuf));
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
    for (std::uint32_t row = 0; row < image.height; ++row) {
        // Rows start a stride apart, and a stride may include padding, so only the pixels are
        // copied: 1024 bytes for a row 256 pixels wide.
        const guint8* start =
            pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(stride);
        image.pixels.insert(image.pixels.end(), start, start + image.width * 4);
    }
    g_object_unref(pixbuf);
    return image;
}

std::unique_ptr<EventLoop> LinuxPlatform::createEventLoop() {
    return std::make_unique<GtkEventLoop>();
}

WebKitWebContext* LinuxPlatform::contextFor(const std::string& profileFolder,
                                            const AppConfig& config) {
    // Windows with the same profile folder share one context. Returning here also keeps the
    // schemes from being registered a second time on it.
    if (const auto found = contexts_.find(profileFolder); found != contexts_.end()) {
        return found->second.get();
    }
    gchar* cacheFolder =
        g_build_filename(g_get_user_cache_dir(), config.identifier.c_str(), nullptr);
    // The folders are fixed when the manager is constructed. The cache path comes from the
    // identifier alone, so it does not change with the profile folder.
    GObjectPtr<WebKitWebsiteDataManager> data(
        webkit_website_data_manager_new("base-data-directory", profileFolder.c_str(),
                                        "base-cache-directory", cacheFolder, nullptr));
    g_free(cacheFolder);
    GObjectPtr<WebKitWebContext> context(
        webkit_web_context_new_with_website_data_manager(data.get()));
    // Must be set before the context starts its first web process, hence here and not when a view
    // is made.
    webkit_web_context_set_sandbox_enabled(context.get(), TRUE);

    const std::vector<std::string> languages = preferredLanguages();
    if (!languages.empty()) {
        // Borrows the strings' memory, so `languages` has to live until the call below; the list
        // ends with a null pointer, as the C interface expects.
        std::vector<const gchar*> list;
        for (const std::string& language : languages) {
            list.push_back(language.c_str());
        }
        list.push_back(nullptr);
        webkit_web_context_set_preferred_languages(context.get(), list.data());
    }

    const std::string content(contentSchemeName);
    const std::string bridge(bridgeSchemeName);
    // The context serves several windows, so the user data is the platform, and the callbacks
    // learn the view from the request itself.
    webkit_web_context_register_uri_scheme(context.get(), content.c_str(), onContentRequest, this,
                                           nullptr);
    webkit_web_context_register_uri_scheme(context.get(), bridge.c_str(), onBridgeRequest, this,
                                           nullptr);
    // Secure, so that https pages reach the bridge and get the gate's answers; never local
    // or display-isolated, which would block every request.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context.get());
    webkit_security_manager_register_uri_scheme_as_secure(security, content.c_str());
    webkit_security_manager_register_uri_scheme_as_secure(security, bridge.c_str());
    // Lets pages of another origin fetch from the bridge under CORS rules; WebKit would otherwise
    // refuse such a fetch before it reached the handler.
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, bridge.c_str());
    trustTestCertificate(context.get());

    // Taken before the move below empties `context`; the map owns the context from then on.
    WebKitWebContext* made = context.get();
    contexts_.emplace(profileFolder, std::move(context));
    return made;
}

// Returns an empty string on success, otherwise the message to report.
std::string LinuxPlatform::createWindow(AppState& app, const WindowSettings& settings) {
    const AppConfig& config = app.record.config;
    std::string profileFolder;
    // An absolute folder is used as it is. A relative one goes under the user's data folder, so
    // "work" typically becomes ~/.local/share/work, and without any the identifier takes that
    // place.
    if (settings.dataDirectory && g_path_is_absolute(settings.dataDirectory->c_str())) {
        profileFolder = *settings.dataDirectory;
    } else {
        gchar* folder =
            g_build_filename(g_get_user_data_dir(),
                             settings.dataDirectory.value_or(config.identifier).c_str(), nullptr);
        profileFolder = folder;
        g_free(folder);
    }
    // A folder that already exists counts as success; new ones are open to the user only.
    if (g_mkdir_with_parents(profileFolder.c_str(), 0700) != 0) {
        return "failed to create the web view profile folder " + profileFolder + ": " +
               std::strerror(errno);
    }
    WebKitWebContext* context = contextFor(profileFolder, config);
    if (automationRequested(g_getenv(automationVariable))) {
        webkit_web_context_set_automation_allowed(context, TRUE);
    }

    // The services reach the desktop and the image decoder through the app.
    app.desktop = &desktop_;
    app.imageDecoder = &imageDecoder_;

    // The hooks keep their own copy, since they run long after `settings` may be gone.
    const std::string label = settings.label;
    // Editing items act on the web view, which is made after its window.
    auto editTarget = std::make_shared<WebkitWebview*>(nullptr);
    GtkMainWindow::Hooks hooks{
        [&app, label] { app.windowDestroyed(label); },
        [&app, label](std::string_view event, const nlohmann::json& payload) {
            app.emit(event, payload, EventTarget{EventTarget::Kind::Window, label});
        },
        [&app](const MenuEntry& item) { app.emit(menuEventName, item.id); },
        [&app, editTarget](PredefinedAction action) {
            // Quit concerns the whole program and needs no view. Other actions go to the view
            // through the shared pointer, which every copy of this hook sees filled in later;
            // until then they are dropped.
            if (action == PredefinedAction::Quit) {
                app.requestExit(0);
            } else if (*editTarget) {
                (*editTarget)->runEditingCommand(action);
            }
        }};
    auto window = std::make_unique<GtkMainWindow>(settings, app.record.defaultIcon, hooks);
    GtkMainWindow* windowRef = window.get();
    auto webview = std::make_unique<WebkitWebview>(
        app, context, settings, label, linuxOrigin,
        WebviewWindowHooks{[windowRef](bool fullscreen) { windowRef->setFullscreen(fullscreen); }});
    *editTarget = webview.get();
    // Has to precede the load: a local first page is requested through onContentRequest, which
    // would answer that the view is gone if it were not listed.
    webviews_[webview->view()] = webview.get();

    webkit_web_view_load_uri(webview->view(), firstAddress(settings).c_str());
    window->show(webview->widget());
    // Both pointers are empty after this, so whatever uses the window or view directly belongs
    // above.
    app.windows.add(
        std::make_unique<LinuxHostWindow>(*this, std::move(window), std::move(webview)));
    // Sent once the window is in the table, so that a listener can already find it by its label.
    app.emit("casement://window-created", {{"label", label}});
    return {};
}

// The view's address is only compared as a key; null means the view was forgotten or never listed.
WebkitWebview* LinuxPlatform::webviewOf(WebKitURISchemeRequest* request) const {
    const auto found = webviews_.find(webkit_uri_scheme_request_get_web_view(request));
    return found == webviews_.end() ? nullptr : found->second;
}

void LinuxPlatform::onContentRequest(WebKitURISchemeRequest* request, gpointer self) {
    if (WebkitWebview* webview = static_cast<LinuxPlatform*>(self)->webviewOf(request)) {
        webview->answerContent(request);
    } else {
        // A scheme request has to be finished even without a view, or its load would stay pending.
        // WebKit copies the error, so it is freed here.
        GError* gone = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_CLOSED, "the web view is gone");
        webkit_uri_scheme_request_finish_error(request, gone);
        g_error_free(gone);
    }
}

void LinuxPlatform::onBridgeRequest(WebKitURISchemeRequest* request, gpointer self) {
    if (WebkitWebview* webview = static_cast<LinuxPlatform*>(self)->webviewOf(request)) {
        webview->answerBridge(request);
        return;
    }
    // No web view: the request's own checks still answer, ending in the 500 for a POST.
    const auto read = readBridgeRequest(readSchemeRequest(request), false, "", "");
    // Relies on the arguments above giving an answer and not a parsed request; std::get would
    // throw otherwise.
    finishSchemeRequest(request, std::get<HttpResponse>(read));
}

} // namespace vimlo
