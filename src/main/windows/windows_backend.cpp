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

// How the host's schemes appear to WebView2's pages.
LocalOrigin webview2Origin(const WindowSettings& settings) {
    return {OriginStyle::HostPerScheme, settings.useHttpsScheme};
}

// The window and its web view, as the window table holds them, and what ties them together:
// the web view follows the window's client area and takes the focus with it, and the window's
// menus act on it. It owns both parts and each reports to it, so nothing a part reports can
// reach a part that is gone.
class WindowsOpenWindow final : public OpenWindow {
  public:
    WindowsOpenWindow(WindowHost& host, std::string label)
        : host_(host), label_(std::move(label)), events_(host.makeWindowEvents(label_)) {}
    ~WindowsOpenWindow() override {
        // The web view goes first; while it goes the window's reports find it gone.
        webview_.reset();
    }
    WindowsOpenWindow(const WindowsOpenWindow&) = delete;
    WindowsOpenWindow& operator=(const WindowsOpenWindow&) = delete;

    Result<void> makeWindow(const WindowSettings& settings) {
        Win32Window::Callbacks callbacks{
            [this] { fitWebview(); },
            [this] { focusWebview(); },
            [this](WPARAM wParam, LPARAM lParam) { return menuCommand(wParam, lParam); },
            [this] { host_.windowDestroyed(label_); },
            [this] { return !webview_ || webview_->requestClose(); },
            [this] { return !webview_ || !webview_->pageMayAsk(); }};
        Result<std::unique_ptr<Win32Window>> made =
            Win32Window::create(settings, host_.defaultIcon(), *events_, std::move(callbacks));
        if (!made) {
            return made.failure();
        }
        window_ = std::move(made).value();
        return succeeded();
    }

    const Win32Window& nativeWindow() const { return *window_; }

    // What the web view tells its window: the window hears of focus from its activation and
    // from the engine.
    Webview2Callbacks webviewCallbacks() {
        return {[this](bool fullscreen) { window_->setFullscreen(fullscreen); },
                [this] { events_->focusChanged(true); },
                [this] { events_->focusChanged(false); },
                &translateWindowShortcut,
                {},
                [this] { window_->close(); }};
    }

    void holdWebview(std::unique_ptr<Webview2Webview> webview) {
        webview_ = std::move(webview);
        view_ = std::make_unique<Win32MainWindow>(
            *window_, host_.mainThread(),
            Win32MenuCallbacks{[this](const MenuEntry& item) { host_.menuActivated(item.id); },
                               [this](PredefinedAction action) {
                                   if (action == PredefinedAction::Quit) {
                                       host_.requestExit(0);
                                   } else if (webview_) {
                                       webview_->runEditingCommand(action);
                                   }
                               }});
    }

    Window& window() override { return *view_; }
    Webview& webview() override { return *webview_; }

  private:
    void fitWebview() {
        if (webview_) {
            webview_->fitToWindow();
        }
    }
    void focusWebview() {
        if (webview_) {
            webview_->takeFocus();
        }
    }
    bool menuCommand(WPARAM wParam, LPARAM lParam) {
        return view_ && view_->handleCommand(wParam, lParam);
    }

    WindowHost& host_;
    const std::string label_;
    std::unique_ptr<WindowEvents> events_;
    std::unique_ptr<Win32Window> window_;
    std::unique_ptr<Win32MainWindow> view_;
    std::unique_ptr<Webview2Webview> webview_;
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
    auto open = std::make_unique<WindowsOpenWindow>(host, settings.label);
    if (Result<void> made = open->makeWindow(settings); !made) {
        return made;
    }
    Result<std::unique_ptr<Webview2Webview>> webview =
        makeWebview(host, settings, open->nativeWindow(), open->webviewCallbacks());
    if (!webview) {
        // The window goes by a posted message, after the caller has seen the error; with the
        // failure the process ends first, taking the window with it.
        host.mainThread().post([gone = std::shared_ptr<WindowsOpenWindow>(std::move(open))] {});
        return webview.failure();
    }
    open->holdWebview(std::move(webview).value());
    return host.adoptWindow(std::move(open), settings, webview2Origin(settings));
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
    webviewCallbacks.renewEnvironment = [this, folder, profileFolder = *profile,
                                         settings](const std::function<bool()>& givenUp) {
        Result<ComPtr<ICoreWebView2Environment>> fresh =
            createEnvironment(profileFolder, settings, givenUp);
        if (fresh) {
            environments_[folder] = *fresh;
        }
        return fresh;
    };
    return Webview2Webview::create(
        host.makePageHost(settings, webview2Origin(settings), "window.chrome.webview.postMessage"),
        host.mainThread(), environments_.at(folder).get(), window.handle(), settings,
        window.theme(), std::move(webviewCallbacks));
}

} // namespace vimlo
