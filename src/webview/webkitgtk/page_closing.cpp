#include "webview/webkitgtk/page_closing.h"

#include <utility>

#include "webview/webkitgtk/text_direction.h"

namespace vimlo {

PageClosing::PageClosing(GtkWindow* window, WebKitWebView* view, UiLanguage language)
    : window_(window), view_(view), language_(language) {
    // After the window's own handler, which tells the pages of the request.
    connections_.emplace_back(window_, "delete-event", this, &PageClosing::onWindowDelete,
                              SignalStage::afterDefault);
    connections_.emplace_back(window_, "destroy", this, &PageClosing::onWindowGone);
    viewConnections_.emplace_back(view_, "close", this, &PageClosing::onPageClose);
    viewConnections_.emplace_back(view_, "script-dialog", this, &PageClosing::onScriptDialog);
    viewConnections_.emplace_back(view_, "destroy", this, &PageClosing::onViewGone);
}

PageClosing::~PageClosing() {
    connections_.clear();
    viewConnections_.clear();
    window_ = nullptr;
    answer(false);
}

gboolean PageClosing::onWindowDelete(GtkWidget*, GdkEvent*) {
    const bool pageCanAnswer = view_ && webkit_web_view_get_uri(view_) != nullptr;
    const PageClose::Step step = rule_.closeRequested(pageCanAnswer);
    if (step == PageClose::Step::CloseWindow) {
        return FALSE;
    }
    follow(step);
    return TRUE;
}

void PageClosing::follow(PageClose::Step step) {
    switch (step) {
    case PageClose::Step::CloseWindow:
        answerTime_.cancel();
        gtk_widget_destroy(GTK_WIDGET(window_));
        break;
    case PageClose::Step::AskPage:
        answerTime_ = Timeout(PageClose::answerTime, [this] { follow(rule_.answerTimeRanOut()); });
        // The engine runs the page's beforeunload, and emits close when the page lets go;
        // at once when its process is gone.
        webkit_web_view_try_close(view_);
        break;
    case PageClose::Step::TimePage:
        answerTime_ = Timeout(PageClose::answerTime, [this] { follow(rule_.answerTimeRanOut()); });
        break;
    case PageClose::Step::Wait:
        break;
    }
}

void PageClosing::onPageClose(WebKitWebView*) {
    if (rule_.pageLetGo()) {
        follow(PageClose::Step::CloseWindow);
        return;
    }
    // The page closed its own window: only the web view goes.
    gtk_widget_destroy(GTK_WIDGET(view_));
}

gboolean PageClosing::onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog) {
    if (webkit_script_dialog_get_dialog_type(dialog) !=
        WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
        return FALSE; // the engine shows the page's other dialogs
    }
    if (question_) {
        // One question at a time; a second one is answered as the user would stay.
        webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
        return TRUE;
    }
    rule_.questionShown();
    answerTime_.cancel();
    ask(dialog);
    return TRUE;
}

void PageClosing::ask(WebKitScriptDialog* dialog) {
    asked_ = webkit_script_dialog_ref(dialog);
    question_ = gtk_message_dialog_new(
        window_, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s", uiText(UiText::LeavePageTitle, language_));
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(question_), "%s",
                                             uiText(UiText::LeavePageExplanation, language_));
    gtk_dialog_add_button(GTK_DIALOG(question_), uiText(UiText::Stay, language_),
                          GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(question_), uiText(UiText::Leave, language_),
                          GTK_RESPONSE_ACCEPT);
    // Enter and Escape keep the page: leaving loses what it holds.
    gtk_dialog_set_default_response(GTK_DIALOG(question_), GTK_RESPONSE_CANCEL);
    gtk_window_set_title(GTK_WINDOW(question_), uiText(UiText::LeavePageTitle, language_));
    applyTextDirection(question_, language_);
    questionConnections_.emplace_back(question_, "response", [this](GtkDialog*, gint response) {
        answer(response == GTK_RESPONSE_ACCEPT);
    });
    // Gone with the window: the page stays as far as it knows.
    questionConnections_.emplace_back(question_, "destroy", [this](GtkWidget*) {
        questionConnections_.clear();
        question_ = nullptr;
        answer(false);
    });
    gtk_widget_show(question_);
}

void PageClosing::answer(bool leave) {
    questionConnections_.clear();
    if (question_) {
        gtk_widget_destroy(std::exchange(question_, nullptr));
    }
    WebKitScriptDialog* asked = std::exchange(asked_, nullptr);
    if (!asked) {
        return;
    }
    webkit_script_dialog_confirm_set_confirmed(asked, leave);
    webkit_script_dialog_close(asked);
    webkit_script_dialog_unref(asked);
    if (window_) {
        follow(rule_.questionAnswered(leave));
    }
}

void PageClosing::onViewGone(GtkWidget*) {
    viewConnections_.clear();
    view_ = nullptr;
    answer(false);
}

void PageClosing::onWindowGone(GtkWidget*) {
    answerTime_.cancel();
    connections_.clear();
    window_ = nullptr;
    answer(false);
}

} // namespace vimlo
