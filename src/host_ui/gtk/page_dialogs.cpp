/*
 * Shows the page's alert, confirm and prompt as GTK dialogs in place of the engine's own. A
 * request passes shown_ and limit_, show() builds the widgets and hands the engine's dialog to
 * shown_, and a response, the widget's destruction, a program key or the destructor all lead to
 * finish(), which reads the widgets and answers the page. One dialog is up at a time, and entry_
 * and stop_ belong to it alone.
 */
#include "host_ui/gtk/page_dialogs.h"

#include <string>

#include "conveniences/page_text.h"
#include "conveniences/permission_answers.h"
#include "host_ui/gtk/text_direction.h"

namespace vimlo {

PageDialogs::PageDialogs(GtkWindow* window, WebKitWebView* view, UiLanguage language,
                         std::function<Convenience(GdkEventKey*)> programKey,
                         std::function<void(Convenience)> run)
    : window_(window), view_(view), language_(language), programKey_(std::move(programKey)),
      run_(std::move(run)) {
    connections_.emplace_back(view_, "script-dialog", this, &PageDialogs::onScriptDialog);
    connections_.emplace_back(view_, "load-changed", this, &PageDialogs::onLoadChanged);
}

PageDialogs::~PageDialogs() {
    // No new request can come in while the held dialog is being dismissed.
    connections_.clear();
    finish(false);
}

gboolean PageDialogs::onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog) {
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    if (type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
        return FALSE; // the close's question, asked elsewhere
    }
    if (shown_.holding()) {
        // The page waits for the dialog that is up; another one is dismissed.
        return TRUE;
    }
    // Asked only once no other dialog is up, so a request dismissed above never reaches the limit.
    const PageDialogLimit::Decision decision = limit_.asked();
    if (!decision.show) {
        return TRUE; // answered at once as dismissed: no text for a prompt, false to confirm
    }
    show(dialog, decision.offerToStop);
    // The handler returns while the user still decides: the reference in shown_ keeps the engine's
    // dialog open, and TRUE keeps the engine from showing its own.
    return TRUE;
}

void PageDialogs::show(WebKitScriptDialog* dialog, bool offerToStop) {
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    const char* address = webkit_web_view_get_uri(view_);
    const auto site = askingSite(address ? address : "");
    const std::string says = pageSaysText(site ? site->shown : std::string(), language_);

    GtkWidget* widget = gtk_dialog_new();
    GtkDialog* shown = GTK_DIALOG(widget);
    gtk_window_set_transient_for(GTK_WINDOW(widget), window_);
    gtk_window_set_modal(GTK_WINDOW(widget), TRUE);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(widget), TRUE);
    gtk_window_set_title(GTK_WINDOW(widget), says.c_str());
    GtkWidget* content = gtk_dialog_get_content_area(shown);
    gtk_container_set_border_width(GTK_CONTAINER(content), 12);
    gtk_box_set_spacing(GTK_BOX(content), 8);
    GtkWidget* heading = gtk_label_new(says.c_str());
    gtk_label_set_xalign(GTK_LABEL(heading), 0);
    // The page's words as plain text: never markup, whatever they hold.
    const std::string text =
        cutText(webkit_script_dialog_get_message(dialog), pageDialogTextLength);
    GtkWidget* message = gtk_label_new(text.c_str());
    gtk_label_set_line_wrap(GTK_LABEL(message), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(message), 60);
    gtk_label_set_xalign(GTK_LABEL(message), 0);
    gtk_label_set_selectable(GTK_LABEL(message), TRUE);
    gtk_box_pack_start(GTK_BOX(content), heading, FALSE, FALSE, 0);
    // A long text scrolls, so that the buttons stay on the screen.
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER,
                                   GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scrolled), TRUE);
    // The height follows the text up to this limit: a message 100 pixels high takes 100, one of
    // 900 takes 320 and scrolls.
    gtk_scrolled_window_set_max_content_height(GTK_SCROLLED_WINDOW(scrolled), 320);
    gtk_container_add(GTK_CONTAINER(scrolled), message);
    gtk_box_pack_start(GTK_BOX(content), scrolled, FALSE, FALSE, 0);
    if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
        entry_ = gtk_entry_new();
        gtk_entry_set_text(GTK_ENTRY(entry_), webkit_script_dialog_prompt_get_default_text(dialog));
        // Enter in the entry gives the default response, set to OK below, and so accepts the
        // prompt with the typed text.
        gtk_entry_set_activates_default(GTK_ENTRY(entry_), TRUE);
        gtk_box_pack_start(GTK_BOX(content), entry_, FALSE, FALSE, 0);
    }
    if (offerToStop) {
        stop_ = gtk_check_button_new_with_mnemonic(uiText(UiText::NoMoreDialogs, language_));
        gtk_box_pack_start(GTK_BOX(content), stop_, FALSE, FALSE, 0);
    }
    // An alert has nothing to decline. For the others, a response that is not OK, closing the
    // dialog included, counts as not accepted.
    if (type != WEBKIT_SCRIPT_DIALOG_ALERT) {
        gtk_dialog_add_button(shown, uiText(UiText::Cancel, language_), GTK_RESPONSE_CANCEL);
    }
    gtk_dialog_add_button(shown, uiText(UiText::Ok, language_), GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(shown, GTK_RESPONSE_OK);
    applyTextDirection(widget, language_);
    // The page's words need not be in the program's language, so the message keeps no direction of
    // its own.
    gtk_widget_set_direction(message, GTK_TEXT_DIR_NONE);

    shown_.hold(dialog, widget, GTK_RESPONSE_OK, [this](bool accepted) { finish(accepted); });
    programKeys_ = SignalConnection(widget, "key-press-event",
                                    [this](GtkWidget*, GdkEventKey* event) -> gboolean {
                                        const Convenience key = programKey_(event);
                                        // Other keys go on to the dialog, so typing in a prompt
                                        // still works.
                                        if (key == Convenience::None) {
                                            return FALSE;
                                        }
                                        // The user reaches past the page's dialog: the document's
                                        // further dialogs are answered at once, so a loop of them
                                        // cannot hold the key's load.
                                        limit_.stopped();
                                        // Dismissed before the key runs: until it has its answer,
                                        // the page's script stands still in the call that opened
                                        // the dialog.
                                        finish(false);
                                        run_(key);
                                        return TRUE;
                                    });
    gtk_widget_show_all(widget);
}

void PageDialogs::finish(bool accepted) {
    // The tick counts however the dialog ends: a prompt cancelled with the box ticked still stops
    // the document's further dialogs.
    if (shown_.holding() && stop_ && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(stop_))) {
        limit_.stopped();
    }
    programKeys_.disconnect();
    // The text belongs to the entry, and answer() passes it to the engine before destroying the
    // widget. A dismissed prompt passes null and sets no text; one accepted with an empty entry
    // sets an empty text.
    shown_.answer(accepted, accepted && entry_ ? gtk_entry_get_text(GTK_ENTRY(entry_)) : nullptr);
    // Both widgets went with the dialog. An alert sets no entry, so a pointer left here would be
    // read when that alert is accepted.
    entry_ = nullptr;
    stop_ = nullptr;
}

void PageDialogs::onLoadChanged(WebKitWebView*, WebKitLoadEvent event) {
    // Until the commit the old document is still there and can open dialogs, so its limit holds; a
    // load that fails earlier leaves it unchanged.
    if (event == WEBKIT_LOAD_COMMITTED) {
        limit_.documentChanged();
    }
}

} // namespace vimlo
