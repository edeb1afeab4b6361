#pragma once

#include <webkit2/webkit2.h>

#include "conveniences/shortcuts.h"
#include "conveniences/ui_texts.h"
#include "webview/webkitgtk/download_bar.h"
#include "webview/webkitgtk/find_bar.h"
#include "webview/webkitgtk/permission_prompts.h"

namespace vimlo {

// What a user of a web view expects from the engine besides the page: find in page,
// print, reload, downloads with a bar of their own and permission prompts. None of it is
// reachable by a page; the page only gets the first look at each key.
class WebviewConveniences {
  public:
    WebviewConveniences(WebKitWebView* view, GtkWindow* window, UiLanguage language);
    ~WebviewConveniences();
    WebviewConveniences(const WebviewConveniences&) = delete;
    WebviewConveniences& operator=(const WebviewConveniences&) = delete;

    // The web view with the permission and find bars above it and the downloads below.
    GtkWidget* widget() const { return frame_; }

  private:
    void run(Convenience convenience);

    static gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean onPermission(WebKitWebView*, WebKitPermissionRequest* request, gpointer self);
    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer self);
    static void onViewGone(GtkWidget*, gpointer self);
    static void onWindowGone(GtkWidget*, gpointer self);

    WebKitWebView* view_;
    GtkWindow* window_;
    WebKitWebContext* context_;
    GtkWidget* frame_; // held, so that it outlives its window
    FindBar find_;
    DownloadBar downloads_;
    PermissionPrompts prompts_;
    bool viewAlive_ = true;
};

} // namespace vimlo
