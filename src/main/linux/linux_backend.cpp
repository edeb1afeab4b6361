#include "main/linux/linux_backend.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "config/automation.h"
#include "config/profile_folder.h"
#include "host_ui/gtk/page_closing.h"
#include "host_ui/gtk/page_notifications.h"
#include "host_ui/gtk/text_direction.h"
#include "host_ui/gtk/unreachable_service.h"
#include "host_ui/gtk/webview_conveniences.h"
#include "platform/create_folder.h"
#include "platform/posix/signal_connection.h"
#include "platform/posix/timeout.h"
#include "platform/user_folders.h"
#include "vimlo_icon_png.h"
#include "webview/webkitgtk/engine_launch_failure.h"
#include "webview/webkitgtk/user_language.h"
#include "webview/webkitgtk/webkit_webview.h"
#include "window/gtk/gtk_event_loop.h"
#include "window/gtk/gtk_main_window.h"

namespace vimlo {
namespace {

// Everything that belongs to one web view of a window: the engine's view and what the
// program adds to it. Made anew when the page closed its web view and the user wants it back.
struct PageParts {
    std::unique_ptr<WebkitWebview> webview;
    // These go first: they hold on to the web view's signals.
    std::unique_ptr<WebviewConveniences> conveniences;
    std::unique_ptr<PageNotifications> notifications;
    std::unique_ptr<PageClosing> closing;
    std::unique_ptr<UnreachableService> unreachable;
};

// The window and its web view, as the window table holds them.
class LinuxOpenWindow final : public OpenWindow {
  public:
    using MakePage = std::function<PageParts(std::function<void()> pageWanted)>;

    LinuxOpenWindow(LinuxBackend& backend, std::unique_ptr<WindowEvents> events,
                    std::unique_ptr<GtkMainWindow> window, MakePage makePage, std::string firstPage,
                    GApplication* application)
        : backend_(backend), events_(std::move(events)), window_(std::move(window)),
          makePage_(std::move(makePage)), firstPage_(std::move(firstPage)),
          page_(makePage_([this] { wantPage(); })),
          activated_(application, "activate", [this](GApplication*) { wantPage(); }) {
        window_->show(page_.conveniences->widget(), page_.webview->widget());
    }
    ~LinuxOpenWindow() override { backend_.forgetWebview(page_.webview->view()); }
    LinuxOpenWindow(const LinuxOpenWindow&) = delete;
    LinuxOpenWindow& operator=(const LinuxOpenWindow&) = delete;

    Window& window() override { return *window_; }
    Webview& webview() override { return *page_.webview; }

  private:
    // F5, or a new launch of the program, in a window whose page closed itself: the first
    // page comes back in a new web view. Later, since the old page's parts are in the call.
    void wantPage() {
        if (!page_.webview->isAlive()) {
            reopening_ = Timeout(std::chrono::milliseconds(0), [this] { reopenPage(); });
        }
    }

    void reopenPage() {
        backend_.forgetWebview(page_.webview->view());
        {
            // Let go in the parts' own order, the web view last.
            const PageParts gone = std::move(page_);
        }
        page_ = makePage_([this] { wantPage(); });
        window_->replaceContent(page_.conveniences->widget(), page_.webview->widget());
        (void)page_.webview->navigate(firstPage_);
    }

    LinuxBackend& backend_;
    std::unique_ptr<WindowEvents> events_;
    std::unique_ptr<GtkMainWindow> window_;
    MakePage makePage_;
    std::string firstPage_;
    PageParts page_;
    SignalConnection activated_;
    Timeout reopening_;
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
    DesktopApplication::preventBusAutostart();
    restartWhenAnEngineProcessDiesAtBirth();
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
    // Editing items act on the web view of the moment, which is made after its window.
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
    const UiLanguage language = uiLanguageFor(userLanguageTag());
    auto makePage = [this, &host, settings, context, windowRef, editTarget,
                     language](std::function<void()> pageWanted) {
        PageParts page;
        // The host UI decides the navigations the web view lets through, once it is made.
        auto conveniences = std::make_shared<WebviewConveniences*>(nullptr);
        page.webview = std::make_unique<WebkitWebview>(
            host.makePageHost(settings, webkitOrigin,
                              "window.webkit.messageHandlers.ipc.postMessage"),
            context, settings,
            WebkitWebviewCallbacks{
                [windowRef](bool fullscreen) { windowRef->setFullscreen(fullscreen); },
                [conveniences](WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
                    return *conveniences && (*conveniences)->decidePolicy(decision, type);
                }});
        *editTarget = page.webview.get();
        contexts_.add(*page.webview);
        WebKitWebView* view = page.webview->view();
        GtkWindow* gtkWindow = windowRef->gtkWindow();
        page.conveniences =
            std::make_unique<WebviewConveniences>(view, gtkWindow, language, std::move(pageWanted));
        *conveniences = page.conveniences.get();
        page.closing = std::make_unique<PageClosing>(gtkWindow, view, language);
        // After PageClosing, which must see every failed load before this ends its emission.
        page.unreachable = std::make_unique<UnreachableService>(view, language);
        page.notifications = std::make_unique<PageNotifications>(
            view, gtkWindow, application_->application(), host.config().identifier);
        return page;
    };

    application_->addWindow(window->gtkWindow());
    return host.adoptWindow(std::make_unique<LinuxOpenWindow>(
                                *this, std::move(events), std::move(window), std::move(makePage),
                                firstPageAddress(settings, webkitOrigin),
                                application_->application()),
                            settings, webkitOrigin);
}

} // namespace vimlo
