#pragma once

#include <webkit2/webkit2.h>

#include <vector>

#include "conveniences/page_close.h"
#include "conveniences/ui_texts.h"
#include "platform/posix/gobject_ptr.h"
#include "platform/posix/signal_connection.h"
#include "platform/posix/timeout.h"

namespace vimlo {

// How the window and its page close each other. A close request for the window asks the page
// first (its beforeunload), and the question a page asks before it is left is the program's
// own, in the user's language; a page that does not answer in time does not hold the close.
// A page that closes its own window closes only its web view: the window stays, empty.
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
    gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog);
    void onViewGone(GtkWidget*);
    void onWindowGone(GtkWidget*);
    void follow(PageClose::Step step);
    void ask(WebKitScriptDialog* dialog);
    void answer(bool leave);

    GtkWindow* window_;
    WebKitWebView* view_;
    UiLanguage language_;
    PageClose rule_;
    Timeout answerTime_;
    // The page's question while it is shown, and the engine's dialog it answers.
    GtkWidget* question_ = nullptr;
    WebKitScriptDialog* asked_ = nullptr;
    std::vector<SignalConnection> connections_;
    std::vector<SignalConnection> viewConnections_;
    std::vector<SignalConnection> questionConnections_;
};

} // namespace vimlo
