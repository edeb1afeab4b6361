#include "host_ui/gtk/page_closing.h"

#include "host_ui/gtk/text_direction.h"

namespace vimlo {

PageClosing::PageClosing(GtkWindow* window, WebKitWebView* view, UiLanguage language)
    : window_(window), view_(view), language_(language) {
    // After the window's own handler, which tells the pages of the request.
    connections_.emplace_back(window_, "delete-event", this, &PageClosing::onWindowDelete,
                              SignalStage::afterDefault);
    connections_.emplace_back(window_, "destroy", this, &PageClosing::onWindowGone);
    viewConnections_.emplace_back(view_, "close", this, &PageClosing::onPageClose);
    viewConnections_.emplace_back(view_, "load-changed", this, &PageClosing::onLoadChanged);
    viewConnections_.emplace_back(view_, "load-failed", this, &PageClosing::onLoadFailed);
    viewConnections_.emplace_back(view_, "script-dialog", this, &PageClosing::onScriptDialog);
    viewConnections_.emplace_back(view_, "web-process-terminated", this,
                                  &PageClosing::onProcessGone);
    viewConnections_.emplace_back(view_, "destroy", this, &PageClosing::onViewGone);
}

PageClosing::~PageClosing() {
    connections_.clear();
    viewConnections_.clear();
    window_ = nullptr;
    answer(false);
}

CloseQuestion::Page PageClosing::page() const {
    if (!view_ || !webkit_web_view_get_uri(view_)) {
        return CloseQuestion::Page::None;
    }
    return navigating_ ? CloseQuestion::Page::Changing : CloseQuestion::Page::Shown;
}

gboolean PageClosing::onWindowDelete(GtkWidget*, GdkEvent*) {
    const CloseQuestion::Step step = rule_.closeRequested(page());
    if (step == CloseQuestion::Step::Close) {
        return FALSE;
    }
    take(step);
    return TRUE;
}

void PageClosing::take(CloseQuestion::Step step) {
    switch (step) {
    case CloseQuestion::Step::Close:
        answerTime_.cancel();
        if (window_) {
            gtk_widget_destroy(GTK_WIDGET(window_));
        }
        break;
    case CloseQuestion::Step::CheckPage:
        // The engine's own close request is the check: a page that does not answer it, with
        // a question or by letting go, is stuck (askOverdue). No script is run for it, since
        // a script the host runs counts as the user's gesture in the page.
        take(rule_.pageResponded(rule_.round()));
        break;
    case CloseQuestion::Step::AskPage:
        answerTime_ = Timeout(CloseQuestion::answerTime,
                              [this, round = rule_.round()] { take(rule_.askOverdue(round)); });
        // The engine runs the page's beforeunload and emits close when the page lets go.
        webkit_web_view_try_close(view_);
        break;
    case CloseQuestion::Step::Nothing:
        break;
    }
}

void PageClosing::onPageClose(WebKitWebView*) {
    const CloseQuestion::Step step = rule_.expectsLeave() ? rule_.leaving() : rule_.pageGone();
    if (step == CloseQuestion::Step::Close) {
        take(step);
        return;
    }
    // The page closed its own window: only the web view goes.
    gtk_widget_destroy(GTK_WIDGET(view_));
}

void PageClosing::onLoadChanged(WebKitWebView*, WebKitLoadEvent event) {
    if (event == WEBKIT_LOAD_STARTED) {
        navigating_ = true;
        rule_.pageMovedOn();
    } else if (event == WEBKIT_LOAD_COMMITTED || event == WEBKIT_LOAD_FINISHED) {
        navigating_ = false;
    }
}

gboolean PageClosing::onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*) {
    navigating_ = false;
    return FALSE;
}

gboolean PageClosing::onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog) {
    if (webkit_script_dialog_get_dialog_type(dialog) !=
        WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
        return FALSE; // the engine shows the page's other dialogs
    }
    if (question_.holding()) {
        // One question at a time; another is answered as the user would stay.
        webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
        return TRUE;
    }
    const bool forClose = rule_.pending();
    if (forClose) {
        answerTime_.cancel();
        rule_.questionShown(rule_.round());
    }
    ask(dialog, forClose);
    return TRUE;
}

void PageClosing::ask(WebKitScriptDialog* dialog, bool forClose) {
    askedForClose_ = forClose ? std::optional(rule_.round()) : std::nullopt;
    GtkWidget* question = gtk_message_dialog_new(
        window_, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s", uiText(UiText::LeavePageTitle, language_));
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(question), "%s",
                                             uiText(UiText::LeavePageExplanation, language_));
    gtk_dialog_add_button(GTK_DIALOG(question), uiText(UiText::Stay, language_),
                          GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(question), uiText(UiText::Leave, language_),
                          GTK_RESPONSE_ACCEPT);
    // Enter and Escape keep the page: leaving loses what it holds.
    gtk_dialog_set_default_response(GTK_DIALOG(question), GTK_RESPONSE_CANCEL);
    gtk_window_set_title(GTK_WINDOW(question), uiText(UiText::LeavePageTitle, language_));
    applyTextDirection(question, language_);
    // Gone with the window, the page stays as far as it knows.
    question_.hold(dialog, question, GTK_RESPONSE_ACCEPT, [this](bool leave) { answer(leave); });
    gtk_widget_show(question);
}

void PageClosing::answer(bool leave) {
    // On leave the engine unloads the page and emits close, which closes the window.
    if (!question_.answer(leave)) {
        return;
    }
    if (askedForClose_ && !leave) {
        rule_.stayed(*askedForClose_);
    }
    askedForClose_.reset();
}

void PageClosing::onProcessGone(WebKitWebView*, WebKitWebProcessTerminationReason) {
    take(rule_.pageGone());
}

void PageClosing::onViewGone(GtkWidget*) {
    viewConnections_.clear();
    view_ = nullptr;
    answer(false);
    take(rule_.pageGone());
}

void PageClosing::onWindowGone(GtkWidget*) {
    answerTime_.cancel();
    connections_.clear();
    window_ = nullptr;
    answer(false);
}

} // namespace vimlo
