#include "main/windows/windows_backend.h"

#include <windows.h>

#include <memory>

#include "platform/user_folders.h"
#include "platform/win32/system_error.h"
#include "platform/win32/wide_text.h"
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

Result<void> WindowsBackend::applyRuntimeInstallMode(const AppConfig& config) {
    const std::optional<std::string> folder =
        fixedRuntimeFolder(installModeOverride_.value_or(config.runtimeInstallMode),
                           userFolder(UserFolder::Resources));
    if (!folder) {
        return succeeded();
    }
    if (!SetEnvironmentVariableW(widen(browserFolderVariable).c_str(), widen(*folder).c_str())) {
        return Failure{environmentFailureMessage(browserFolderVariable, *folder,
                                                 systemErrorMessage(GetLastError()))};
    }
    return succeeded();
}

std::unique_ptr<EventLoop> WindowsBackend::createEventLoop(const AppConfig&) {
    runtimeInstalled_ = Webview2Loader::instance().availableRuntimeVersion().has_value();
    return std::make_unique<Win32EventLoop>(&translateWindowShortcut);
}

Result<void> WindowsBackend::createWindow(WindowHost& host, const WindowSettings& settings) {
    const std::string label = settings.label;
    auto link = std::make_shared<WindowLink>();
    // The callbacks reach the events until the window is gone; the window table keeps them.
    std::shared_ptr<WindowEvents> events = host.makeWindowEvents(label);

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
    callbacks.destroyed = [&host, label, link, events] {
        link->webview = nullptr;
        link->view = nullptr;
        events->destroyed();
        host.windowDestroyed(label);
    };

    Result<std::unique_ptr<Win32Window>> made =
        Win32Window::create(settings, host.defaultIcon(), callbacks);
    if (!made) {
        return made.failure();
    }
    std::unique_ptr<Win32Window> window = std::move(made).value();
    link->window = window.get();
    events->startsWithTheme(window->theme());
    Webview2Callbacks webviewCallbacks{[link](bool fullscreen) {
                                           if (link->window != nullptr) {
                                               link->window->setFullscreen(fullscreen);
                                           }
                                       },
                                       [events] { events->focusChanged(true); },
                                       [events] { events->focusChanged(false); },
                                       &translateWindowShortcut,
                                       {}};
    Result<std::unique_ptr<Webview2Webview>> webview =
        makeWebview(host, settings, *window, std::move(webviewCallbacks));
    if (!webview) {
        // The window goes by a posted message, after the caller has seen the error; with the
        // failure the process ends first, taking the window with it.
        link->window = nullptr;
        host.mainThread().post([gone = std::shared_ptr<Win32Window>(std::move(window))] {});
        return webview.failure();
    }
    link->webview = webview->get();
    Win32MenuCallbacks menuCallbacks{
        [&host](const MenuEntry& item) { host.menuActivated(item.id); },
        [&host, link](PredefinedAction action) {
            if (action == PredefinedAction::Quit) {
                host.requestExit(0);
            } else if (link->webview != nullptr) {
                link->webview->runEditingCommand(action);
            }
        }};
    auto open =
        std::make_unique<WindowsOpenWindow>(events, std::move(window), host.mainThread(),
                                            std::move(menuCallbacks), std::move(webview).value());
    link->view = &open->view();
    host.adoptWindow(std::move(open));
    return succeeded();
}

Result<std::unique_ptr<Webview2Webview>>
WindowsBackend::makeWebview(WindowHost& host, const WindowSettings& settings,
                            const Win32Window& window, Webview2Callbacks webviewCallbacks) {
    if (!runtimeInstalled_) {
        showMissingRuntimeDialog();
        return Failure{runtimeNotInstalled};
    }
    const Result<std::optional<std::string>> profile =
        makeProfileFolder(settings, host.config().identifier);
    if (!profile) {
        return profile.failure();
    }
    // The environments are kept by folder; the runtime's default folder under "".
    const std::string folder = profile->value_or(std::string());
    if (!environments_.contains(folder)) {
        Result<ComPtr<ICoreWebView2Environment>> environment =
            createEnvironment(*profile, settings);
        if (!environment) {
            return environment.failure();
        }
        environments_.emplace(folder, std::move(environment).value());
    }
    // After the engine's browser process ended, the window's web view needs a new one.
    webviewCallbacks.renewEnvironment = [this, folder, profileFolder = *profile, settings] {
        Result<ComPtr<ICoreWebView2Environment>> fresh = createEnvironment(profileFolder, settings);
        if (fresh) {
            environments_[folder] = *fresh;
        }
        return fresh;
    };
    const LocalOrigin origin{OriginStyle::HostPerScheme, settings.useHttpsScheme};
    return Webview2Webview::create(
        host.makePageHost(settings, origin, "window.chrome.webview.postMessage"), host.mainThread(),
        environments_.at(folder).get(), window.handle(), settings, window.theme(),
        std::move(webviewCallbacks));
}

} // namespace vimlo
