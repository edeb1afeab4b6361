#pragma once

#include <webkit2/webkit2.h>

#include <vector>

#include "conveniences/print_requests.h"
#include "platform/posix/gobject_ptr.h"
#include "platform/posix/signal_connection.h"

namespace vimlo {

// Printing a web view's page through GTK's print dialog, shown beside the window rather
// than in a loop of its own: the program goes on running while it is open, the window can
// still be closed (the dialog goes with it), and a page that asks again and again is held
// off by the print requests' rules.
class PagePrinting {
  public:
    PagePrinting(WebKitWebView* view, GtkWindow* window);
    ~PagePrinting();
    PagePrinting(const PagePrinting&) = delete;
    PagePrinting& operator=(const PagePrinting&) = delete;

    // Ctrl+P.
    void userAsks();
    // The page's print(); `byTheUser` when the user has just clicked or typed in the page.
    void pageAsks(bool byTheUser);
    // A new document, or none: the dialog of the last one closes unprinted.
    void documentChanged();

  private:
    void open();
    void close();
    void finish(gint response);

    WebKitWebView* view_;
    GtkWindow* window_;
    PrintRequests requests_;
    GtkWidget* dialog_ = nullptr;
    // What the user chose last time, offered again.
    GObjectPtr<GtkPrintSettings> settings_;
    GObjectPtr<GtkPageSetup> pageSetup_;
    // Kept until the engine has printed it.
    GObjectPtr<WebKitPrintOperation> printing_;
    std::vector<SignalConnection> dialogConnections_;
};

} // namespace vimlo
