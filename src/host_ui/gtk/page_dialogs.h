#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <vector>

#include "conveniences/page_dialog_limit.h"
#include "conveniences/shortcuts.h"
#include "conveniences/ui_texts.h"
#include "host_ui/gtk/held_script_dialog.h"
#include "platform/posix/signal_connection.h"

namespace vimlo {

// The page's own dialogs (alert, confirm, prompt), shown by the program: each names the site
// of the page and shows the page's words as plain text; from the second dialog of a document
// on, the user may stop the document's dialogs (PageDialogLimit). The program's keys work
// while one is up: the dialog is dismissed, the document shows no more, and the key does
// what it does.
class PageDialogs {
  public:
    // `window` and `view` outlive this. `programKey` names the program's key in a key press
    // (Convenience::None for any other); `run` carries one out.
    PageDialogs(GtkWindow* window, WebKitWebView* view, UiLanguage language,
                std::function<Convenience(GdkEventKey*)> programKey,
                std::function<void(Convenience)> run);
    ~PageDialogs();
    PageDialogs(const PageDialogs&) = delete;
    PageDialogs& operator=(const PageDialogs&) = delete;

  private:
    gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog);
    void onLoadChanged(WebKitWebView*, WebKitLoadEvent event);
    void show(WebKitScriptDialog* dialog, bool offerToStop);
    // Answers the engine's dialog and closes the program's; `accepted` false dismisses it.
    void finish(bool accepted);

    GtkWindow* window_;
    WebKitWebView* view_;
    UiLanguage language_;
    std::function<Convenience(GdkEventKey*)> programKey_;
    std::function<void(Convenience)> run_;
    PageDialogLimit limit_;
    HeldScriptDialog shown_;
    // The shown dialog's prompt text and its offer to stop the document's dialogs, if any.
    GtkWidget* entry_ = nullptr;
    GtkWidget* stop_ = nullptr;
    SignalConnection programKeys_;
    std::vector<SignalConnection> connections_;
};

} // namespace vimlo
