#include "main/windows/windows_backend.h"

#include <windows.h>

#include <memory>

#include "platform/user_folders.h"
#include "platform/win32/system_error.h"
#include "platform/win32/wide_text.h"
#include "shell/app_state.h"
#include "shell/page_events.h"
#include "webview/webview2/missing_runtime_dialog.h"
#include "webview/webview2/runtime_folder.h"
#include "webview/webview2/webview2_environment.h"
#include "webview/webview2/webview2_loader.h"
#include "webview/webview2/webview2_webview.h"
#include "window/win32/default_window_icon.h"
#include "window/win32/win32_event_loop.h"
#include "window/win32/win32_menu.h"
#include "window/win32/win32_window.h"

namespace vimlo {
namespace {

constexpr const char* runtimeNotInstalled =
    "runtime-not-installed: the WebView2 Runtime is not installed";

// The window and its web view, as the window table holds them.
class WindowsOpenWindow final : public OpenWindow {
  public:
    WindowsOpenWindow(std::shared_ptr<WindowEvents> events, std::unique_ptr<Win32Window> window,
                      MainThread& mainThread, Win32MenuCallbacks menuCallbacks,
                      std::unique_ptr<Webview2Webview> webview)
        : events_(std::move(events)), window_(std::move(window)),
          view_(*window_, mainThread, std::move(menuCallbacks)), webview_(std::move(webview)) {}

    Win32MainWindow& view() { return view_; }
    Window& window() override { return view_; }
    Webview& webview() override { return *webview_; }

  private:
    std::shared_ptr<WindowEvents> events_;
    std::unique_ptr<Win32Window> window_;
    Win32MainWindow view_;
    std::unique_ptr<Webview2Webview> webview_;
};

// What the window's and the web view's callbacks reach, shared by them: the web view exists
// only after its window.
struct WindowLink {
    Win32Window* window = nullptr;
    Win32MainWindow* view = nullptr;
    Webview2Webview* webview = nullptr;
};

} // namespace

std::optional<RgbaImage> WindowsBackend::makeDefaultWindowIcon() {
    return vimlo::makeDefaultWindowIcon();
}

std::string WindowsBackend::applyRuntimeInstallMode(const AppConfig& config) {
    const std::optional<std::string> folder =
        fixedRuntimeFolder(installModeOverride_.value_or(config.runtimeInstallMode),
                           userFolder(UserFolder::Resources));
    if (!folder) {
        return {};
    }
    if (!SetEnvironmentVariableW(widen(browserFolderVariable).c_str(), widen(*folder).c_str())) {
        return environmentFailureMessage(browserFolderVariable, *folder,
                                         systemErrorMessage(GetLastError()));
    }
    return {};
}

std::unique_ptr<EventLoop> WindowsBackend::createEventLoop() {
    runtimeInstalled_ = Webview2Loader::instance().availableRuntimeVersion().has_value();
    return std::make_unique<Win32EventLoop>(&translateWindowShortcut);
}

std::string WindowsBackend::createWindow(AppState& app, const WindowSettings& settings) {
    const std::string label = settings.label;
    auto link = std::make_shared<WindowLink>();
    // The callbacks reach the events until the window is gone; the window table keeps them.
    std::shared_ptr<WindowEvents> events = app.makeWindowEvents(label);

    Win32WindowCallbacks callbacks;
    callbacks.resized = [link, events](std::int32_t width, std::int32_t height) {
        if (link->webview != nullptr) {
            link->webview->fitToWindow();
        }
        events->resized({static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)});
    };
    callbacks.moved = [events](std::int32_t x, std::int32_t y) { events->moved({x, y}); };
    // The window hears of focus from its activation and from the engine.
    callbacks.focused = [link, events] {
        events->focusChanged(true);
        if (link->webview != nullptr) {
            link->webview->takeFocus();
        }
    };
    callbacks.blurred = [events] { events->focusChanged(false); };
    callbacks.scaleChanged = [link, events](double scaleFactor) {
        RECT client{};
        if (link->window != nullptr) {
            GetClientRect(link->window->handle(), &client);
        }
        events->scaleChanged(scaleFactor, {static_cast<std::uint32_t>(client.right - client.left),
                                           static_cast<std::uint32_t>(client.bottom - client.top)});
    };
    callbacks.themeChanged = [events](Theme theme) { events->themeChanged(theme); };
    callbacks.closeRequested = [events] { events->closeRequested(); };
    callbacks.command = [link](WPARAM wParam, LPARAM lParam) {
        return link->view != nullptr && link->view->handleCommand(wParam, lParam);
    };
    callbacks.destroyed = [&app, label, link, events] {
        link->webview = nullptr;
        link->view = nullptr;
        events->destroyed();
        app.windowDestroyed(label);
    };

    Win32WindowResult made = Win32Window::create(settings, app.record.defaultIcon, callbacks);
    if (!made.window) {
        return made.error;
    }
    link->window = made.window.get();
    events->startsWithTheme(made.window->theme());
    Webview2Callbacks webviewCallbacks{[link](bool fullscreen) {
                                           if (link->window != nullptr) {
                                               link->window->setFullscreen(fullscreen);
                                           }
                                       },
                                       [events] { events->focusChanged(true); },
                                       [events] { events->focusChanged(false); },
                                       &translateWindowShortcut,
                                       {}};
    Webview2WebviewResult webview =
        makeWebview(app, settings, *made.window, std::move(webviewCallbacks));
    if (!webview.webview) {
        // The window goes by a posted message, after the caller has seen the error; with the
        // failure the process ends first, taking the window with it.
        link->window = nullptr;
        app.loop->post([window = std::shared_ptr<Win32Window>(std::move(made.window))] {});
        return webview.error;
    }
    link->webview = webview.webview.get();
    Win32MenuCallbacks menuCallbacks{
        [&app](const MenuEntry& item) { app.emit(page_events::menuEvent, item.id); },
        [&app, link](PredefinedAction action) {
            if (action == PredefinedAction::Quit) {
                app.requestExit(0);
            } else if (link->webview != nullptr) {
                link->webview->runEditingCommand(action);
            }
        }};
    auto host =
        std::make_unique<WindowsOpenWindow>(events, std::move(made.window), *app.loop,
                                            std::move(menuCallbacks), std::move(webview.webview));
    link->view = &host->view();
    app.windows.add(std::move(host));
    app.emit(page_events::windowCreated, {{"label", label}});
    return {};
}

Webview2WebviewResult WindowsBackend::makeWebview(AppState& app, const WindowSettings& settings,
                                                  const Win32Window& window,
                                                  Webview2Callbacks webviewCallbacks) {
    if (!runtimeInstalled_) {
        showMissingRuntimeDialog();
        return {nullptr, runtimeNotInstalled};
    }
    const ProfileFolderResult profile = makeProfileFolder(settings, app.record.config.identifier);
    if (!profile.error.empty()) {
        return {nullptr, profile.error};
    }
    if (!environments_.contains(profile.folder)) {
        EnvironmentResult environment = createEnvironment(profile.folder, settings);
        if (!environment.environment) {
            return {nullptr, environment.error};
        }
        environments_.emplace(profile.folder, std::move(environment.environment));
    }
    // After the engine's browser process ended, the window's web view needs a new one.
    webviewCallbacks.renewEnvironment = [this, folder = profile.folder, settings] {
        EnvironmentResult fresh = createEnvironment(folder, settings);
        if (fresh.environment) {
            environments_[folder] = fresh.environment;
        }
        return fresh;
    };
    const LocalOrigin origin{OriginStyle::HostPerScheme, settings.useHttpsScheme};
    return Webview2Webview::create(
        app.makePageHost(settings, origin, "window.chrome.webview.postMessage"), *app.loop,
        environments_.at(profile.folder).get(), window.handle(), settings, window.theme(),
        std::move(webviewCallbacks));
}

} // namespace vimlo
