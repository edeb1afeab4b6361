#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/win32/com_ptr.h"
#include "shell/backend.h"
#include "webview/webview2/webview2_abi.h"
#include "webview/webview2/webview2_webview.h"
#include "window/win32/wic_image_decoder.h"
#include "window/win32/win32_desktop.h"

namespace vimlo {

class Win32Window;

// The program on Windows: Win32 windows with WebView2 web views.
class WindowsBackend final : public Backend {
  public:
    // `installModeOverride` replaces the configured runtime install mode (test builds only).
    explicit WindowsBackend(std::optional<RuntimeInstallMode> installModeOverride = std::nullopt)
        : installModeOverride_(std::move(installModeOverride)) {}

    std::string osName() const override { return "windows"; }
    std::optional<RgbaImage> makeDefaultWindowIcon() override;
    Result<void> applyRuntimeInstallMode(const AppConfig& config) override;
    // Also decides, once, whether a web view runtime is installed.
    std::unique_ptr<EventLoop> createEventLoop(const AppConfig& config) override;
    // Each launch runs on its own here.
    RunningCopy handOverToRunningCopy() override { return RunningCopy::None; }
    const Desktop& desktop() const override { return desktop_; }
    const ImageDecoder& imageDecoder() const override { return imageDecoder_; }
    Result<void> createWindow(WindowHost& host, const WindowSettings& settings) override;

  private:
    // Makes the web view inside the window.
    Result<std::unique_ptr<Webview2Webview>> makeWebview(WindowHost& host,
                                                         const WindowSettings& settings,
                                                         const Win32Window& window,
                                                         Webview2Callbacks webviewCallbacks);

    std::optional<RuntimeInstallMode> installModeOverride_;
    bool runtimeInstalled_ = false;
    // One engine environment per profile folder, shared by the web views that use it.
    std::map<std::string, ComPtr<ICoreWebView2Environment>> environments_;
    Win32Desktop desktop_;
    WicImageDecoder imageDecoder_;
};

} // namespace vimlo
