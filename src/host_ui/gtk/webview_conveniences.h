#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <vector>

#include "conveniences/download_starts.h"
#include "conveniences/shortcuts.h"
#include "conveniences/ui_texts.h"
#include "conveniences/unresponsive_page.h"
#include "conveniences/user_activation.h"
#include "host_ui/gtk/download_bar.h"
#include "host_ui/gtk/find_bar.h"
#include "host_ui/gtk/history_keys.h"
#include "host_ui/gtk/key_presses.h"
#include "host_ui/gtk/other_program_links.h"
#include "host_ui/gtk/page_dialogs.h"
#include "host_ui/gtk/page_printing.h"
#include "host_ui/gtk/question_bars.h"
#include "host_ui/gtk/stopped_page.h"
#include "host_ui/gtk/unresponsive_bar.h"
#include "platform/posix/gobject_ptr.h"
#include "platform/posix/signal_connection.h"
#include "platform/posix/timeout.h"

namespace vimlo {

// What a user of a web view expects from the engine besides the page: find in page,
// print, reload, downloads with a bar of their own, questions before a page gets a
// permission or hands a link to another program, and a page of its own when the page's
// web process has ended. None of it is reachable by a page as a command; the page only
// gets the first look at each key, and whatever it can set off (a print, a download, a
// question) is bounded.
class WebviewConveniences {
  public:
    // `pageWanted` runs when the user reloads after the page closed its web view.
    WebviewConveniences(WebKitWebView* view, GtkWindow* window, UiLanguage language,
                        std::function<void()> pageWanted);
    ~WebviewConveniences();
    WebviewConveniences(const WebviewConveniences&) = delete;
    WebviewConveniences& operator=(const WebviewConveniences&) = delete;

    // The web view with the find bar above it, questions over its top and the downloads
    // below.
    GtkWidget* widget() const { return frame_.get(); }
    // A navigation the web view lets through: true when it was a link for another program,
    // which the engine is told to ignore.
    bool decidePolicy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);

  private:
    void run(Convenience convenience);
    void reload();
    void pageStopped();
    // The page answers again, or its process went: no bar says it is stuck.
    void pageAnswers();
    void showWhetherStuck();
    void pageCommitted();
    void askForPermission(WebKitPermissionRequest* request);
    void downloadStarted(WebKitDownload* download);

    gboolean onViewKey(GtkWidget*, GdkEventKey* event);
    gboolean onKey(GtkWidget*, GdkEventKey* event);
    void onResponsiveChanged(WebKitWebView*, GParamSpec*);
    gboolean onPrint(WebKitWebView*, WebKitPrintOperation*);
    gboolean onPermission(WebKitWebView*, WebKitPermissionRequest* request);
    void onLoadChanged(WebKitWebView*, WebKitLoadEvent event);
    void onProcessGone(WebKitWebView*, WebKitWebProcessTerminationReason reason);
    void onDownloadStarted(WebKitWebContext*, WebKitDownload* download);
    void onViewGone(GtkWidget*);
    void onWindowGone(GtkWidget*);

    WebKitWebView* view_;
    GtkWindow* window_;
    WebKitWebContext* context_;
    UiLanguage language_;
    std::function<void()> pageWanted_;
    GObjectPtr<GtkWidget> frame_;
    GtkWidget* pages_; // the web view, or the page that says it stopped
    UserActivation activation_;
    DownloadStarts downloadStarts_;
    OtherProgramLinks links_;
    FindBar find_;
    PagePrinting printing_;
    StoppedPage stopped_;
    DownloadBar downloads_;
    // Goes before the downloads and links whose questions it settles when it goes.
    QuestionBars questions_;
    HistoryKeys history_;
    UnresponsivePage unresponsive_;
    UnresponsiveBar stuckBar_;
    Timeout stuckCheck_;
    PageDialogs dialogs_;
    bool viewAlive_ = true;
    PageTabs pageTabs_;
    // Go first, so that no handler runs on parts already gone.
    std::vector<SignalConnection> windowConnections_;
    std::vector<SignalConnection> connections_;
};

} // namespace vimlo
