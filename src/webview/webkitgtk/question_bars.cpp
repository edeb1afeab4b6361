#include "webview/webkitgtk/question_bars.h"

#include <vector>

#include "platform/posix/signal_connection.h"
#include "platform/posix/timeout.h"
#include "webview/webkitgtk/bar_buttons.h"
#include "webview/webkitgtk/text_direction.h"

namespace vimlo {
struct QuestionBars::Bar {
    QuestionBars* owner;
    Question question;
    // Every request this question answers: one asked again while it is open gets no second
    // bar.
    std::vector<Settle> settles;
    GObjectPtr<GtkWidget> widget;
    std::vector<GtkWidget*> buttons; // Allow, Block
    std::vector<SignalConnection> clicks;
    Timeout arming;
};

QuestionBars::QuestionBars(UiLanguage language)
    : language_(language),
      box_(GObjectPtr<GtkWidget>::sink(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0))) {
    gtk_widget_set_no_show_all(box_.get(), TRUE);
    gtk_widget_set_valign(box_.get(), GTK_ALIGN_START);
}

QuestionBars::~QuestionBars() {
    pageGone();
}

void QuestionBars::ask(const Question& question, Settle settle) {
    if (const auto known = answers_.answerFor(question.key, question.kind)) {
        settle(*known);
        return;
    }
    for (const auto& open : bars_) {
        if (open->question.key == question.key && open->question.kind == question.kind) {
            open->settles.push_back(std::move(settle));
            return;
        }
    }

    auto bar = std::make_unique<Bar>();
    bar->owner = this;
    bar->question = question;
    bar->settles.push_back(std::move(settle));
    // A plain box rather than an info bar: an info bar slides in, and the overlay does not
    // follow its size as it does.
    bar->widget = GObjectPtr<GtkWidget>::sink(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0));
    gtk_style_context_add_class(gtk_widget_get_style_context(bar->widget.get()), "background");
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_container_set_border_width(GTK_CONTAINER(row), 6);
    GtkWidget* text = gtk_label_new(
        permissionQuestion(question.kind, question.site, question.otherSite, language_).c_str());
    // Wrapped anywhere, so that no name, however long, widens the window or pushes the
    // answers out of sight.
    gtk_label_set_line_wrap(GTK_LABEL(text), TRUE);
    gtk_label_set_line_wrap_mode(GTK_LABEL(text), PANGO_WRAP_WORD_CHAR);
    gtk_label_set_width_chars(GTK_LABEL(text), 10);
    gtk_label_set_xalign(GTK_LABEL(text), 0);
    gtk_box_pack_start(GTK_BOX(row), text, TRUE, TRUE, 6);
    for (const auto& [label, allowed] :
         {std::pair{UiText::Allow, true}, std::pair{UiText::Block, false}}) {
        GtkWidget* button = labelButton(label, language_);
        // Takes no focus: a key meant for the page must not answer.
        gtk_widget_set_focus_on_click(button, FALSE);
        gtk_widget_set_can_focus(button, FALSE);
        gtk_widget_set_valign(button, GTK_ALIGN_CENTER);
        gtk_widget_set_sensitive(button, FALSE);
        bar->clicks.emplace_back(button, "clicked", [answered = bar.get(), allowed](GtkButton*) {
            answered->owner->answer(answered, allowed);
        });
        bar->buttons.push_back(button);
        gtk_box_pack_start(GTK_BOX(row), button, FALSE, FALSE, 0);
    }
    gtk_box_pack_start(GTK_BOX(bar->widget.get()), row, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(bar->widget.get()), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL),
                       FALSE, FALSE, 0);
    bar->arming = Timeout(std::chrono::milliseconds(armingMilliseconds), [armed = bar.get()] {
        for (GtkWidget* button : armed->buttons) {
            gtk_widget_set_sensitive(button, TRUE);
        }
    });
    applyTextDirection(bar->widget.get(), language_);
    gtk_box_pack_start(GTK_BOX(box_.get()), bar->widget.get(), FALSE, FALSE, 0);
    gtk_widget_show_all(bar->widget.get());
    gtk_widget_show(box_.get());
    bars_.push_back(std::move(bar));
}

void QuestionBars::answer(Bar* bar, bool allowed) {
    answers_.remember(bar->question.key, bar->question.kind, allowed);
    close(bar, allowed);
}

void QuestionBars::pageGone() {
    while (!bars_.empty()) {
        close(bars_.front().get(), false);
    }
}

void QuestionBars::close(Bar* bar, bool allowed) {
    bar->arming.cancel();
    bar->clicks.clear();
    gtk_widget_destroy(bar->widget.get());
    // Taken out first: settling may ask a new question.
    std::vector<Settle> settles = std::move(bar->settles);
    bars_.remove_if([bar](const auto& held) { return held.get() == bar; });
    if (bars_.empty()) {
        gtk_widget_hide(box_.get());
    }
    for (const Settle& settle : settles) {
        settle(allowed);
    }
}

} // namespace vimlo
