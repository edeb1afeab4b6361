/*
 * Opens GTK's Unix print dialog without waiting for it and hands the user's choices to a WebKit
 * print operation. Requests from the user and from the page go through requests_, and a dialog
 * opens only when it says yes. dialog_ then stays set until either finish() handles a response or
 * the "destroy" handler sees the dialog go some other way. Each path clears the connections and
 * dialog_ before it reports to requests_, so a dialog is reported closed once.
 */
#include "host_ui/gtk/page_printing.h"

#include <gtk/gtkunixprint.h>

namespace vimlo {

PagePrinting::PagePrinting(WebKitWebView* view, GtkWindow* window) : view_(view), window_(window) {}

PagePrinting::~PagePrinting() {
    close();
}

void PagePrinting::userAsks() {
    if (requests_.userAsks()) {
        open();
    }
}

void PagePrinting::pageAsks(bool byTheUser) {
    if (requests_.pageAsks(byTheUser)) {
        open();
    }
}

// The old dialog is closed first, so that its dismissal reaches requests_ before the news of the
// document does.
void PagePrinting::documentChanged() {
    close();
    requests_.documentChanged();
}

void PagePrinting::open() {
    dialog_ = gtk_print_unix_dialog_new(nullptr, window_);
    GtkPrintUnixDialog* dialog = GTK_PRINT_UNIX_DIALOG(dialog_);
    gtk_print_unix_dialog_set_embed_page_setup(dialog, TRUE);
    gtk_print_unix_dialog_set_manual_capabilities(
        dialog, GtkPrintCapabilities(GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_COPIES |
                                     GTK_PRINT_CAPABILITY_COLLATE | GTK_PRINT_CAPABILITY_REVERSE |
                                     GTK_PRINT_CAPABILITY_SCALE | GTK_PRINT_CAPABILITY_NUMBER_UP |
                                     GTK_PRINT_CAPABILITY_NUMBER_UP_LAYOUT));
    // Both are null until a dialog has been accepted; the first one opens with GTK's defaults.
    if (settings_) {
        gtk_print_unix_dialog_set_settings(dialog, settings_.get());
    }
    if (pageSetup_) {
        gtk_print_unix_dialog_set_page_setup(dialog, pageSetup_.get());
    }
    // Modal within a window group of its own: it keeps the focus, yet the window's close
    // button and the window manager's close request still reach the window.
    const GObjectPtr<GtkWindowGroup> group(gtk_window_group_new());
    // The group lives on through the window added to it once the local reference is dropped.
    gtk_window_group_add_window(group.get(), GTK_WINDOW(dialog_));
    gtk_window_set_modal(GTK_WINDOW(dialog_), TRUE);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog_), TRUE);
    dialogConnections_.emplace_back(dialog_, "response",
                                    [this](GtkDialog*, gint response) { finish(response); });
    // Destroyed with its window, or by close().
    dialogConnections_.emplace_back(dialog_, "destroy", [this](GtkWidget*) {
        dialogConnections_.clear();
        dialog_ = nullptr;
        requests_.dialogClosed(false);
    });
    gtk_window_present(GTK_WINDOW(dialog_));
}

void PagePrinting::finish(gint response) {
    GtkPrintUnixDialog* dialog = GTK_PRINT_UNIX_DIALOG(dialog_);
    if (response == GTK_RESPONSE_OK) {
        // The dialog returns the settings as a new reference, which is adopted, but only lends the
        // page setup, which therefore has to be retained.
        settings_ = GObjectPtr<GtkPrintSettings>(gtk_print_unix_dialog_get_settings(dialog));
        pageSetup_ = GObjectPtr<GtkPageSetup>::retain(gtk_print_unix_dialog_get_page_setup(dialog));
        if (GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog)) {
            // webkit_print_operation_print() shows no dialog and takes the printer from these
            // settings, so the selected one must be named in them.
            gtk_print_settings_set_printer(settings_.get(), gtk_printer_get_name(printer));
        }
        printing_ = GObjectPtr<WebKitPrintOperation>(webkit_print_operation_new(view_));
        webkit_print_operation_set_print_settings(printing_.get(), settings_.get());
        webkit_print_operation_set_page_setup(printing_.get(), pageSetup_.get());
        webkit_print_operation_print(printing_.get());
    }
    // Disconnected before the destroy, or the "destroy" handler would run too and report this
    // dialog as dismissed even after OK.
    dialogConnections_.clear();
    gtk_widget_destroy(dialog_);
    dialog_ = nullptr;
    requests_.dialogClosed(response == GTK_RESPONSE_OK);
}

// The "destroy" handler resets dialog_, so a second call finds null and does nothing.
void PagePrinting::close() {
    if (dialog_) {
        // Destroying it reports the dismissal.
        gtk_widget_destroy(dialog_);
    }
}

} // namespace vimlo
