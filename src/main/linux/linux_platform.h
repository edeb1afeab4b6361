#pragma once

#include <webkit2/webkit2.h>

#include <map>
#include <string>

#include "shell/host_platform.h"
#include "window/gtk/gobject_ptr.h"
#include "window/gtk/gtk_desktop.h"
#include "window/gtk/pixbuf_image_decoder.h"

namespace vimlo {

class WebkitWebview;

// The program on Linux: GTK3 windows with WebKitGTK web views.
class LinuxPlatform final : public HostPlatform {
  public:
    std::string osName() const override { return "linux"; }
    std::optional<RgbaImage> makeDefaultWindowIcon() override;
    std::string applyRuntimeInstallMode(const AppConfig&) override { return {}; }
    std::unique_ptr<EventLoop> createEventLoop() override;
    std::string createWindow(AppState& app, const WindowSettings& settings) override;

    void forgetWebview(WebKitWebView* view) { webviews_.erase(view); }

  private:
    // The web context of a profile folder, made with the first web view that uses it.
    WebKitWebContext* contextFor(const std::string& profileFolder, const AppConfig& config);
    WebkitWebview* webviewOf(WebKitURISchemeRequest* request) const;
    static void onContentRequest(WebKitURISchemeRequest* request, gpointer self);
    static void onBridgeRequest(WebKitURISchemeRequest* request, gpointer self);

    std::map<std::string, GObjectPtr<WebKitWebContext>> contexts_;
    std::map<WebKitWebView*, WebkitWebview*> webviews_;
    GtkDesktop desktop_;
    PixbufImageDecoder imageDecoder_;
};

} // namespace vimlo
