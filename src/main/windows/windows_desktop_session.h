#pragma once

#include <map>
#include <string>

#include "platform/win32/com_ptr.h"
#include "shell/desktop_session.h"
#include "webview/webview2/webview2_abi.h"
#include "webview/webview2/webview2_webview.h"
#include "window/win32/wic_image_decoder.h"
#include "window/win32/win32_desktop.h"
#include "window/win32/win32_event_loop.h"

namespace vimlo {

class Win32Window;

// The program on a Windows desktop: the Win32 message loop, and Win32 windows with WebView2
// web views.
class WindowsDesktopSession final : public DesktopSession {
  public:
    // Also decides, once, whether a web view runtime is installed.
    WindowsDesktopSession();

    EventLoop& loop() override { return loop_; }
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

    const bool runtimeInstalled_;
    Win32EventLoop loop_;
    // One engine environment per profile folder, shared by the web views that use it.
    std::map<std::string, ComPtr<ICoreWebView2Environment>> environments_;
    Win32Desktop desktop_;
    WicImageDecoder imageDecoder_;
};

} // namespace vimlo
