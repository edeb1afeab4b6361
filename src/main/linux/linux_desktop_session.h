#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "shell/desktop_session.h"
#include "webview/webkitgtk/web_contexts.h"
#include "window/gtk/desktop_application.h"
#include "window/gtk/gtk_desktop.h"
#include "window/gtk/gtk_event_loop.h"
#include "window/gtk/pixbuf_image_decoder.h"

namespace vimlo {

// The program on a Linux desktop: the GTK main loop, the program as a GTK application, and
// GTK3 windows with WebKitGTK web views.
class LinuxDesktopSession final : public DesktopSession {
  public:
    // Once the display is open; `identifier` is the desktop entry's.
    explicit LinuxDesktopSession(const std::string& identifier);

    EventLoop& loop() override { return loop_; }
    RunningCopy handOverToRunningCopy() override;
    const Desktop& desktop() const override { return desktop_; }
    const ImageDecoder& imageDecoder() const override { return imageDecoder_; }
    Result<void> createWindow(WindowHost& host, const WindowSettings& settings) override;

    void forgetWebview(WebKitWebView* view) { contexts_.forget(view); }

  private:
    // A dialog in the user's language; the launch then ends.
    void tellCopyNotResponding() const;

    GtkEventLoop loop_;
    DesktopApplication application_;
    WebContexts contexts_;
    GtkDesktop desktop_;
    PixbufImageDecoder imageDecoder_;
};

} // namespace vimlo
