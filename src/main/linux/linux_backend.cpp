#include "main/linux/linux_backend.h"

#include <cstdio>

#include "config/automation.h"
#include "config/profile_folder.h"
#include "platform/create_folder.h"
#include "platform/user_folders.h"
#include "vimlo_icon_png.h"
#include "webview/webkitgtk/page_closing.h"
#include "webview/webkitgtk/page_notifications.h"
#include "webview/webkitgtk/text_direction.h"
#include "webview/webkitgtk/unreachable_service.h"
#include "webview/webkitgtk/user_language.h"
#include "webview/webkitgtk/webkit_webview.h"
#include "webview/webkitgtk/webview_conveniences.h"
#include "window/gtk/gtk_event_loop.h"
#include "window/gtk/gtk_main_window.h"

namespace vimlo {
namespace {

// The window and its web view, as the window table holds them.
class LinuxOpenWindow final : public OpenWindow {
  public:
    LinuxOpenWindow(LinuxBackend& backend, std::unique_ptr<WindowEvents> events,
                    std::unique_ptr<GtkMainWindow> window, std::unique_ptr<WebkitWebview> webview,
                    std::unique_ptr<WebviewConveniences> conveniences,
                    std::unique_ptr<PageNotifications> notifications,
                    std::unique_ptr<PageClosing> closing,
                    std::unique_ptr<UnreachableService> unreachable)
        : backend_(backend), events_(std::move(events)), window_(std::move(window)),
          webview_(std::move(webview)), conveniences_(std::move(conveniences)),
          notifications_(std::move(notifications)), closing_(std::move(closing)),
          unreachable_(std::move(unreachable)) {}
    ~LinuxOpenWindow() override { backend_.forgetWebview(webview_->view()); }
    LinuxOpenWindow(const LinuxOpenWindow&) = delete;
    LinuxOpenWindow& operator=(const LinuxOpenWindow&) = delete;

    Window& window() override { return *window_; }
    Webview& webview() override { return *webview_; }

  private:
    LinuxBackend& backend_;
    std::unique_ptr<WindowEvents> events_;
    std::unique_ptr<GtkMainWindow> window_;
    std::unique_ptr<WebkitWebview> webview_;
    // These go first: they hold on to the web view's signals.
    std::unique_ptr<WebviewConveniences> conveniences_;
    std::unique_ptr<PageNotifications> notifications_;
    std::unique_ptr<PageClosing> closing_;
    std::unique_ptr<UnreachableService> unreachable_;
};

} // namespace

std::optional<RgbaImage> LinuxBackend::makeDefaultWindowIcon() {
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_data(
        embedded::icon256Png.data(), static_cast<gssize>(embedded::icon256Png.size()), nullptr));
    GObjectPtr<GdkPixbuf> decoded(gdk_pixbuf_new_from_stream(stream.get(), nullptr, nullptr));
    if (!decoded) {
        return std::nullopt;
    }
    GObjectPtr<GdkPixbuf> withAlpha(gdk_pixbuf_add_alpha(decoded.get(), FALSE, 0, 0, 0));
    GdkPixbuf* pixbuf = withAlpha.get();
    RgbaImage image;
    image.width = static_cast<std::uint32_t>(gdk_pixbuf_get_width(pixbuf));
    image.height = static_cast<std::uint32_t>(gdk_pixbuf_get_height(pixbuf));
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
    for (std::uint32_t row = 0; row < image.height; ++row) {
        const guint8* start =
            pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(stride);
        image.pixels.insert(image.pixels.end(), start, start + image.width * 4);
    }
    return image;
}

std::unique_ptr<EventLoop> LinuxBackend::createEventLoop(const AppConfig& config) {
    DesktopApplication::nameProgram(config.identifier, config.applicationName);
    auto loop = std::make_unique<GtkEventLoop>();
    application_.emplace(config.identifier);
    return loop;
}

RunningCopy LinuxBackend::handOverToRunningCopy() {
    const RunningCopy copy = application_->handOverToRunningCopy();
    if (copy == RunningCopy::NotResponding) {
        tellCopyNotResponding();
    }
    return copy;
}

void LinuxBackend::tellCopyNotResponding() const {
    const UiLanguage language = uiLanguageFor(userLanguageTag());
    const std::string text = copyNotRespondingText(g_get_application_name(), language);
    std::fprintf(stderr, "%s\n", text.c_str());
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                               GTK_BUTTONS_OK, "%s", text.c_str());
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s",
                                             uiText(UiText::CopyNotRespondingHint, language));
    gtk_window_set_title(GTK_WINDOW(dialog), g_get_application_name());
    applyTextDirection(dialog, language);
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

Result<void> LinuxBackend::createWindow(WindowHost& host, const WindowSettings& settings) {
    const AppConfig& config = host.config();
    // The system always names a data folder here, so there is always a profile folder.
    const std::string profileFolder =
        vimlo::profileFolder(PathStyle::Posix, settings.dataDirectory, config.identifier,
                             userFolder(UserFolder::LocalData))
            .value_or(std::string());
    if (const Result<void> made = createFolder(profileFolder); !made) {
        return Failure{"failed to create the web view profile folder " + profileFolder + ": " +
                       made.error()};
    }
    WebKitWebContext* context = contexts_.forProfile(profileFolder, config.identifier);
    // Read for each web view; the engine asks for automation only for the exact value.
    if (automationRequested(g_getenv(automationVariable))) {
        webkit_web_context_set_automation_allowed(context, TRUE);
    }

    const std::string label = settings.label;
    // Editing items act on the web view, which is made after its window.
    auto editTarget = std::make_shared<WebkitWebview*>(nullptr);
    auto events = host.makeWindowEvents(label);
    GtkMainWindow::Callbacks callbacks{
        [&host, label] { host.windowDestroyed(label); },
        [&host](const MenuEntry& item) { host.menuActivated(item.id); },
        [&host, editTarget](PredefinedAction action) {
            if (action == PredefinedAction::Quit) {
                host.requestExit(0);
            } else if (*editTarget) {
                (*editTarget)->runEditingCommand(action);
            }
        }};
    auto window = std::make_unique<GtkMainWindow>(settings, host.defaultIcon(), *events, callbacks);
    GtkMainWindow* windowRef = window.get();
    auto webview = std::make_unique<WebkitWebview>(
        host.makePageHost(settings, webkitOrigin, "window.webkit.messageHandlers.ipc.postMessage"),
        context, settings, WebkitWebviewCallbacks{[windowRef](bool fullscreen) {
            windowRef->setFullscreen(fullscreen);
        }});
    *editTarget = webview.get();
    contexts_.add(*webview);

    const UiLanguage language = uiLanguageFor(userLanguageTag());
    auto conveniences =
        std::make_unique<WebviewConveniences>(webview->view(), window->gtkWindow(), language);
    auto closing = std::make_unique<PageClosing>(window->gtkWindow(), webview->view(), language);
    // After PageClosing, which must see every failed load before this ends its emission.
    auto unreachable = std::make_unique<UnreachableService>(webview->view(), language);

    auto notifications = std::make_unique<PageNotifications>(
        webview->view(), window->gtkWindow(), application_->application(), config.identifier);

    application_->addWindow(window->gtkWindow());
    window->show(conveniences->widget(), webview->widget());
    return host.adoptWindow(std::make_unique<LinuxOpenWindow>(
                                *this, std::move(events), std::move(window), std::move(webview),
                                std::move(conveniences), std::move(notifications),
                                std::move(closing), std::move(unreachable)),
                            settings, webkitOrigin);
}

} // namespace vimlo
