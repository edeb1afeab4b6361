#include "main/linux/linux_desktop_session.h"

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
#include "webview/webkitgtk/user_language.h"
#include "webview/webkitgtk/webkit_webview.h"
#include "window/gtk/gtk_window_port.h"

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

// What a page's parts ask of the window that holds them. The engine raises neither while
// the parts are made or let go, only from the main loop.
struct PageCalls {
    // F5, or a new launch of the program: the first page is wanted again.
    std::function<void()> pageWanted;
    // The navigations the web view lets through, which the host UI decides.
    std::function<bool(WebKitPolicyDecision*, WebKitPolicyDecisionType)> decidePolicy;
};

// The window and its web view, as the window table holds them.
class LinuxOpenWindow final : public OpenWindow {
  public:
    using MakePage = std::function<PageParts(PageCalls calls)>;

    LinuxOpenWindow(LinuxDesktopSession& session, std::unique_ptr<WindowEvents> events,
                    std::unique_ptr<GtkWindowPort> window, MakePage makePage, std::string firstPage,
                    GApplication* application)
        : session_(session), events_(std::move(events)), window_(std::move(window)),
          makePage_(std::move(makePage)), firstPage_(std::move(firstPage)),
          page_(makePage_(pageCalls())),
          activated_(application, "activate", [this](GApplication*) { wantPage(); }) {
        window_->show(page_.conveniences->widget(), page_.webview->widget());
    }
    ~LinuxOpenWindow() override { session_.forgetWebview(page_.webview->view()); }
    LinuxOpenWindow(const LinuxOpenWindow&) = delete;
    LinuxOpenWindow& operator=(const LinuxOpenWindow&) = delete;

    Window& window() override { return *window_; }
    Webview& webview() override { return *page_.webview; }

  private:
    PageCalls pageCalls() {
        return {[this] { wantPage(); },
                [this](WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
                    return page_.conveniences && page_.conveniences->decidePolicy(decision, type);
                }};
    }

    // F5, or a new launch of the program, in a window whose page closed itself: the first
    // page comes back in a new web view. Later, since the old page's parts are in the call.
    void wantPage() {
        if (!page_.webview->isAlive()) {
            reopening_ = Timeout(std::chrono::milliseconds(0), [this] { reopenPage(); });
        }
    }

    void reopenPage() {
        session_.forgetWebview(page_.webview->view());
        {
            // Let go in the parts' own order, the web view last.
            const PageParts gone = std::move(page_);
        }
        page_ = makePage_(pageCalls());
        window_->replaceContent(page_.conveniences->widget(), page_.webview->widget());
        (void)page_.webview->navigate(firstPage_);
    }

    LinuxDesktopSession& session_;
    std::unique_ptr<WindowEvents> events_;
    std::unique_ptr<GtkWindowPort> window_;
    MakePage makePage_;
    std::string firstPage_;
    PageParts page_;
    SignalConnection activated_;
    Timeout reopening_;
};

} // namespace

LinuxDesktopSession::LinuxDesktopSession(const std::string& identifier)
    : application_(identifier) {}

RunningCopy LinuxDesktopSession::handOverToRunningCopy() {
    const RunningCopy copy = application_.handOverToRunningCopy();
    if (copy == RunningCopy::NotResponding) {
        tellCopyNotResponding();
    }
    return copy;
}

void LinuxDesktopSession::tellCopyNotResponding() const {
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

Result<void> LinuxDesktopSession::createWindow(WindowHost& host, const WindowSettings& settings) {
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
    auto events = host.makeWindowEvents(label);
    GtkWindowPort::Callbacks callbacks{
        [&host, label] { host.windowDestroyed(label); },
        [&host](const MenuEntry& item) { host.menuActivated(item.id); },
        [&host, label](PredefinedAction action) { host.predefinedActionChosen(label, action); }};
    auto window = std::make_unique<GtkWindowPort>(settings, host.defaultIcon(), *events, callbacks);
    GtkWindowPort* windowRef = window.get();
    const UiLanguage language = uiLanguageFor(userLanguageTag());
    auto makePage = [this, &host, settings, context, windowRef, language](PageCalls calls) {
        PageParts page;
        page.webview = std::make_unique<WebkitWebview>(
            host.makePageHost(settings, webkitOrigin,
                              "window.webkit.messageHandlers.ipc.postMessage"),
            context, settings,
            WebkitWebviewCallbacks{
                [windowRef](bool fullscreen) { windowRef->setFullscreen(fullscreen); },
                std::move(calls.decidePolicy)});
        contexts_.add(*page.webview);
        WebKitWebView* view = page.webview->view();
        GtkWindow* gtkWindow = windowRef->gtkWindow();
        page.conveniences = std::make_unique<WebviewConveniences>(view, gtkWindow, language,
                                                                  std::move(calls.pageWanted));
        page.closing = std::make_unique<PageClosing>(gtkWindow, view, language);
        // After PageClosing, which must see every failed load before this ends its emission.
        page.unreachable = std::make_unique<UnreachableService>(view, language);
        page.notifications = std::make_unique<PageNotifications>(
            view, gtkWindow, application_.application(), host.config().identifier);
        return page;
    };

    application_.addWindow(window->gtkWindow());
    return host.adoptWindow(std::make_unique<LinuxOpenWindow>(
                                *this, std::move(events), std::move(window), std::move(makePage),
                                firstPageAddress(settings, webkitOrigin),
                                application_.application()),
                            settings, webkitOrigin);
}

} // namespace vimlo
