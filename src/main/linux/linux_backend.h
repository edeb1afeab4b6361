/*
 * Puts the desktop application, the web contexts and the GTK services behind the one interface the
 * shell drives. createEventLoop has to come first, because it makes the application object that
 * handing over and creating windows then dereference. Open windows keep a reference to this object
 * and call forgetWebview as a view goes, so it must outlive them.
 */
#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "shell/backend.h"
#include "webview/webkitgtk/web_contexts.h"
#include "window/gtk/desktop_application.h"
#include "window/gtk/gtk_desktop.h"
#include "window/gtk/pixbuf_image_decoder.h"

namespace vimlo {

// The program on Linux: GTK3 windows with WebKitGTK web views.
class LinuxBackend final : public Backend {
  public:
    std::string osName() const override { return "linux"; }
    std::optional<RgbaImage> makeDefaultWindowIcon() override;
    Result<void> applyRuntimeInstallMode(const AppConfig&) override { return succeeded(); }
    std::unique_ptr<EventLoop> createEventLoop(const AppConfig& config) override;
    RunningCopy handOverToRunningCopy() override;
    const Desktop& desktop() const override { return desktop_; }
    const ImageDecoder& imageDecoder() const override { return imageDecoder_; }
    Result<void> createWindow(WindowHost& host, const WindowSettings& settings) override;

    void forgetWebview(WebKitWebView* view) { contexts_.forget(view); }

  private:
    // A dialog in the user's language; the launch then ends.
    void tellCopyNotResponding() const;

    // Empty until createEventLoop, since the identifier it is built from arrives with the config.
    std::optional<DesktopApplication> application_;
    WebContexts contexts_;
    GtkDesktop desktop_;
    PixbufImageDecoder imageDecoder_;
};

} // namespace vimlo
