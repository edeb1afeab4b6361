#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <vector>

#include "conveniences/ui_texts.h"
#include "host_ui/gtk/held_script_dialog.h"
#include "platform/posix/signal_connection.h"
#include "platform/posix/timeout.h"
#include "shell/close_question.h"

namespace vimlo {

// How the window and its page close each other. A close request for the window asks the page
// first (its beforeunload), after the rule of close_question.h; the question a page asks
// before it is left is the program's own, in the user's language. A page that closes its own
// window closes only its web view: the window stays, empty.
class PageClosing {
  public:
    // Both outlive this, or tell it they went.
    PageClosing(GtkWindow* window, WebKitWebView* view, UiLanguage language);
    ~PageClosing();
    PageClosing(const PageClosing&) = delete;
    PageClosing& operator=(const PageClosing&) = delete;

  private:
    gboolean onWindowDelete(GtkWidget*, GdkEvent*);
    void onPageClose(WebKitWebView*);
    void onLoadChanged(WebKitWebView*, WebKitLoadEvent event);
    gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*);
    gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog);
    void onProcessGone(WebKitWebView*, WebKitWebProcessTerminationReason);
    void onViewGone(GtkWidget*);
    void onWindowGone(GtkWidget*);
    CloseQuestion::Page page() const;
    void take(CloseQuestion::Step step);
    void ask(WebKitScriptDialog* dialog, bool forClose);
    void answer(bool leave);

    GtkWindow* window_;
    WebKitWebView* view_;
    UiLanguage language_;
    CloseQuestion rule_;
    // Between the start of a load and its commit: the page being left let go already.
    bool navigating_ = false;
    Timeout answerTime_;
    // The page's question while it is shown, and the close request it belongs to (none for a
    // question of a navigation).
    HeldScriptDialog question_;
    std::optional<unsigned> askedForClose_;
    std::vector<SignalConnection> connections_;
    std::vector<SignalConnection> viewConnections_;
};

} // namespace vimlo
