#include "main/windows/windows_desktop_session.h"

#include <windows.h>

#include <functional>
#include <memory>

#include "webview/webview2/missing_runtime_dialog.h"
#include "webview/webview2/webview2_environment.h"
#include "webview/webview2/webview2_loader.h"
#include "webview/webview2/webview2_webview.h"
#include "window/win32/win32_event_loop.h"
#include "window/win32/win32_menu.h"
#include "window/win32/win32_window_port.h"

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
    // Makes the web view inside the window, with what it tells the window.
    using MakeWebview = std::function<Result<std::unique_ptr<Webview2Webview>>(
        const Win32Window& window, Webview2Callbacks callbacks)>;

    // Makes the window, then its web view; the open window is whole once made.
    static Result<std::unique_ptr<WindowsOpenWindow>>
    create(WindowHost& windowHost, const WindowSettings& settings, const MakeWebview& makeWebview) {
        auto events = windowHost.makeWindowEvents(settings.label);
        const auto owner = std::make_shared<WindowsOpenWindow*>(nullptr);
        Result<std::unique_ptr<Win32Window>> window =
            Win32Window::create(settings, windowHost.defaultIcon(), *events,
                                windowCallbacks(windowHost, settings.label, owner));
        if (!window) {
            return window.failure();
        }
        Result<std::unique_ptr<Webview2Webview>> webview =
            makeWebview(**window, webviewCallbacks(**window, *events));
        if (!webview) {
            // The window goes by a posted message, after the caller has seen the error; with
            // the failure the process ends first, taking the window with it.
            windowHost.mainThread().post([gone = std::make_shared<NativeWindow>(
                                              std::move(events), std::move(window).value())] {});
            return webview.failure();
        }
        return std::unique_ptr<WindowsOpenWindow>(
            new WindowsOpenWindow(windowHost, std::move(events), std::move(window).value(),
                                  std::move(webview).value(), owner));
    }

    ~WindowsOpenWindow() override {
        // The parts go from here on: the web view first (it is the last member), then the
        // window; what either reports while it goes finds no owner.
        *owner_ = nullptr;
    }
    WindowsOpenWindow(const WindowsOpenWindow&) = delete;
    WindowsOpenWindow& operator=(const WindowsOpenWindow&) = delete;

    Window& window() override { return windowPort_; }
    Webview& webview() override { return *webview_; }

  private:
    // What the window reports reaches its owner through this: nobody until the owner is
    // whole, nobody once it goes.
    using Owner = std::shared_ptr<WindowsOpenWindow*>;

    // The window with the page events it reports to, which outlive it.
    struct NativeWindow {
        std::unique_ptr<WindowEvents> events;
        std::unique_ptr<Win32Window> window;
    };

    WindowsOpenWindow(WindowHost& windowHost, std::unique_ptr<WindowEvents> events,
                      std::unique_ptr<Win32Window> window, std::unique_ptr<Webview2Webview> webview,
                      Owner owner)
        : windowHost_(windowHost), events_(std::move(events)), window_(std::move(window)),
          windowPort_(*window_, windowHost_.mainThread(),
                      Win32MenuCallbacks{
                          [this](const MenuEntry& item) { windowHost_.menuActivated(item.id); },
                          [this](PredefinedAction action) {
                              windowHost_.predefinedActionChosen(windowPort_.label(), action);
                          }}),
          webview_(std::move(webview)), owner_(std::move(owner)) {
        *owner_ = this;
    }

    static Win32Window::Callbacks windowCallbacks(WindowHost& windowHost, std::string label,
                                                  const Owner& owner) {
        return {[owner] {
                    if (*owner) {
                        (*owner)->webview_->fitToWindow();
                    }
                },
                [owner] {
                    if (*owner) {
                        (*owner)->webview_->takeFocus();
                    }
                },
                [owner](WPARAM wParam, LPARAM lParam) {
                    return *owner && (*owner)->windowPort_.handleCommand(wParam, lParam);
                },
                [&windowHost, label = std::move(label)] { windowHost.windowDestroyed(label); },
                [owner] { return !*owner || (*owner)->webview_->requestClose(); },
                [owner] { return !*owner || !(*owner)->webview_->pageMayAsk(); }};
    }

    // What the web view tells its window: the window hears of focus from its activation and
    // from the engine.
    static Webview2Callbacks webviewCallbacks(Win32Window& window, WindowEvents& events) {
        return {[&window](bool fullscreen) { window.setFullscreen(fullscreen); },
                [&events] { events.focusChanged(true); },
                [&events] { events.focusChanged(false); },
                &translateWindowShortcut,
                {},
                [&window] { window.close(); }};
    }

    WindowHost& windowHost_;
    const std::unique_ptr<WindowEvents> events_;
    const std::unique_ptr<Win32Window> window_;
    Win32WindowPort windowPort_;
    // After the window, so that it goes before it.
    const std::unique_ptr<Webview2Webview> webview_;
    const Owner owner_;
};

} // namespace

WindowsDesktopSession::WindowsDesktopSession()
    : runtimeInstalled_(Webview2Loader::instance().availableRuntimeVersion().has_value()),
      loop_(&translateWindowShortcut) {}

Result<void> WindowsDesktopSession::createWindow(WindowHost& host, const WindowSettings& settings) {
    Result<std::unique_ptr<WindowsOpenWindow>> open = WindowsOpenWindow::create(
        host, settings, [&](const Win32Window& window, Webview2Callbacks callbacks) {
            return makeWebview(host, settings, window, std::move(callbacks));
        });
    if (!open) {
        return open.failure();
    }
    return host.adoptWindow(std::move(open).value(), settings, webview2Origin(settings));
}

Result<std::unique_ptr<Webview2Webview>>
WindowsDesktopSession::makeWebview(WindowHost& host, const WindowSettings& settings,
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
