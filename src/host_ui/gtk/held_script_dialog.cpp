/*
 * Holds a reference on the engine's script dialog so that the page goes on waiting until its
 * answer is written and the dialog is closed. A response to the program's dialog, or its
 * destruction, is only reported to the callback; the owner then calls answer(), which takes the
 * held pointer first, so a repeated call finds none and returns false.
 */
#include "host_ui/gtk/held_script_dialog.h"

#include <utility>

namespace vimlo {

HeldScriptDialog::~HeldScriptDialog() {
    answer(false);
}

void HeldScriptDialog::hold(WebKitScriptDialog* dialog, GtkWidget* shown, gint accept,
                            Answered answered) {
    dialog_ = webkit_script_dialog_ref(dialog);
    shown_ = shown;
    connections_.emplace_back(shown_, "response", [answered, accept](GtkDialog*, gint response) {
        answered(response == accept);
    });
    // Gone with the window: the page hears that the user dismissed it.
    connections_.emplace_back(shown_, "destroy", [this, answered](GtkWidget*) {
        connections_.clear();
        shown_ = nullptr;
        answered(false);
    });
}

bool HeldScriptDialog::answer(bool accepted, const char* text) {
    WebKitScriptDialog* dialog = std::exchange(dialog_, nullptr);
    if (dialog) {
        switch (webkit_script_dialog_get_dialog_type(dialog)) {
        case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
            webkit_script_dialog_confirm_set_confirmed(dialog, accepted);
            break;
        case WEBKIT_SCRIPT_DIALOG_PROMPT:
            if (accepted && text) {
                webkit_script_dialog_prompt_set_text(dialog, text);
            }
            break;
        case WEBKIT_SCRIPT_DIALOG_ALERT:
            break;
        }
        webkit_script_dialog_close(dialog);
        webkit_script_dialog_unref(dialog);
    }
    // Disconnected before the widget is destroyed: its destroy signal would otherwise report a
    // dismissal for a dialog that has just been answered.
    connections_.clear();
    if (shown_) {
        gtk_widget_destroy(std::exchange(shown_, nullptr));
    }
    return dialog != nullptr;
}

} // namespace vimlo
