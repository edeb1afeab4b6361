/*
 * Stacks questions as bars over the page and passes the user's answer to the callbacks waiting for
 * it. ask() looks first for a remembered answer, then for an open question to join, and only then
 * makes a bar; arrange() shows the first few in the order they were asked. Each size allocation of
 * a bar goes to placed(), which can disable its buttons and start the delay that enables them. A
 * bar ends in close(), reached either from a click, whose answer is remembered, or from
 * pageGone(), whose refusal is not.
 */
#include "host_ui/gtk/question_bars.h"

#include <array>
#include <vector>

#include "conveniences/bar_arming.h"
#include "host_ui/gtk/bar_buttons.h"
#include "host_ui/gtk/text_direction.h"
#include "platform/posix/signal_connection.h"
#include "platform/posix/timeout.h"

namespace vimlo {
namespace {

// arrange() relabels buttons by index, so Bar::buttons must keep this order.
constexpr std::array<std::pair<UiText, bool>, 2> answerButtons = {
    {{UiText::Allow, true}, {UiText::Block, false}}};

BarArming::Clock::time_point now() {
    return BarArming::Clock::now();
}

} // namespace

// The signal handlers and the timer hold plain pointers to a Bar, so it is kept behind a
// unique_ptr and its address stays the same while it is in bars_.
struct QuestionBars::Bar {
    QuestionBars* owner;
    Question question;
    // Every request this question answers: one asked again while it is open gets no second
    // bar.
    std::vector<Settle> settles;
    // An owning reference: a waiting bar has no parent yet that would keep its widget alive.
    GObjectPtr<GtkWidget> widget;
    std::vector<GtkWidget*> buttons; // as answerButtons
    std::vector<SignalConnection> connections;
    BarArming arming;
    Timeout armed;
    // Keeps arrange(), which runs again on each change, from packing the widget twice.
    bool shown = false;
};

QuestionBars::QuestionBars(UiLanguage language)
    : language_(language),
      box_(GObjectPtr<GtkWidget>::sink(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0))) {
    // A show_all on the surrounding window must not reveal an empty box; arrange() alone decides
    // whether it is visible.
    gtk_widget_set_no_show_all(box_.get(), TRUE);
    gtk_widget_set_valign(box_.get(), GTK_ALIGN_START);
}

// Open requests are refused while the members are still alive, so no callback is dropped uncalled.
QuestionBars::~QuestionBars() {
    pageGone();
}

// With a remembered answer, `settle` runs before this returns, so the caller must be ready for it
// by then.
void QuestionBars::ask(const Question& question, Settle settle) {
    if (const auto known = answers_.answerFor(question.key, question.kind)) {
        settle(*known);
        return;
    }
    for (const auto& open : bars_) {
        if (joins(open->question, question)) {
            open->settles.push_back(std::move(settle));
            return;
        }
    }
    auto bar = makeBar(question);
    bar->settles.push_back(std::move(settle));
    bars_.push_back(std::move(bar));
    arrange();
}

std::unique_ptr<QuestionBars::Bar> QuestionBars::makeBar(const Question& question) {
    auto bar = std::make_unique<Bar>();
    bar->owner = this;
    bar->question = question;
    // A plain box rather than an info bar: an info bar slides in, and the overlay does not
    // follow its size as it does.
    bar->widget = GObjectPtr<GtkWidget>::sink(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0));
    gtk_style_context_add_class(gtk_widget_get_style_context(bar->widget.get()), "background");
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_container_set_border_width(GTK_CONTAINER(row), 6);
    const QuestionWords words = questionWords(question, language_);
    GtkWidget* lines = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
    GtkWidget* text = gtk_label_new(words.sentence.c_str());
    GtkWidget* link = nullptr;
    // Wrapped anywhere, so that no name, however long, widens the window or pushes the
    // answers out of sight.
    gtk_label_set_line_wrap(GTK_LABEL(text), TRUE);
    gtk_label_set_line_wrap_mode(GTK_LABEL(text), PANGO_WRAP_WORD_CHAR);
    // A small requested width lets the label shrink with a narrow window and wrap, instead of
    // asking for the whole sentence's width.
    gtk_label_set_width_chars(GTK_LABEL(text), 10);
    gtk_label_set_xalign(GTK_LABEL(text), 0);
    gtk_box_pack_start(GTK_BOX(lines), text, FALSE, FALSE, 0);
    if (!words.link.empty()) {
        // One line, read left to right as addresses are, shortened in its middle where the
        // window is narrower than it.
        link = gtk_label_new(words.link.c_str());
        gtk_label_set_ellipsize(GTK_LABEL(link), PANGO_ELLIPSIZE_MIDDLE);
        gtk_label_set_width_chars(GTK_LABEL(link), 10);
        gtk_label_set_xalign(GTK_LABEL(link), 0);
        gtk_style_context_add_class(gtk_widget_get_style_context(link), "dim-label");
        gtk_box_pack_start(GTK_BOX(lines), link, FALSE, FALSE, 0);
    }
    gtk_box_pack_start(GTK_BOX(row), lines, TRUE, TRUE, 6);
    for (const auto& [label, allowed] : answerButtons) {
        GtkWidget* button = labelButton(label, language_);
        // Takes no focus: a key meant for the page must not answer.
        gtk_widget_set_focus_on_click(button, FALSE);
        gtk_widget_set_can_focus(button, FALSE);
        gtk_widget_set_valign(button, GTK_ALIGN_CENTER);
        // Disabled from the start; only the timer set in placed() enables them.
        gtk_widget_set_sensitive(button, FALSE);
        bar->connections.emplace_back(button, "clicked",
                                      [answered = bar.get(), allowed](GtkButton*) {
                                          // Asked again at the moment of the click, so the answer
                                          // does not hang on the button's sensitivity alone.
                                          // answer() destroys the bar, so nothing after it may use
                                          // `answered`.
                                          if (answered->arming.armed(now())) {
                                              answered->owner->answer(answered, allowed);
                                          }
                                      });
        bar->buttons.push_back(button);
        gtk_box_pack_start(GTK_BOX(row), button, FALSE, FALSE, 0);
    }
    gtk_box_pack_start(GTK_BOX(bar->widget.get()), row, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(bar->widget.get()), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL),
                       FALSE, FALSE, 0);
    bar->connections.emplace_back(bar->widget.get(), "size-allocate",
                                  [this, placedBar = bar.get()](GtkWidget*, GdkRectangle* place) {
                                      placed(*placedBar, place->y);
                                  });
    // Reaches only widgets already packed, hence after the rows are built. The link is set back to
    // left-to-right afterwards, or this call would override it.
    applyTextDirection(bar->widget.get(), language_);
    if (link) {
        gtk_widget_set_direction(link, GTK_TEXT_DIR_LTR);
    }
    return bar;
}

// Runs after each bar added or removed. New bars join at the end, so a bar's position only ever
// falls and a shown bar never has to be hidden again.
void QuestionBars::arrange() {
    std::size_t position = 0;
    for (const auto& bar : bars_) {
        const bool topmost = position == 0;
        for (std::size_t at = 0; at < bar->buttons.size(); ++at) {
            const std::string label = uiText(answerButtons[at].first, language_);
            // Only the topmost bar has mnemonics: with the same letter in several bars, Alt and
            // that letter would have no single button to press.
            gtk_button_set_use_underline(GTK_BUTTON(bar->buttons[at]), topmost);
            gtk_button_set_label(GTK_BUTTON(bar->buttons[at]),
                                 topmost ? label.c_str() : withoutMnemonic(label).c_str());
        }
        // If the limit were 3 and four questions were open, the fourth would stay unpacked at
        // position 3 until an earlier one closed and it moved to position 2.
        if (position < questionsShownAtMost && !bar->shown) {
            bar->shown = true;
            gtk_box_pack_start(GTK_BOX(box_.get()), bar->widget.get(), FALSE, FALSE, 0);
            gtk_widget_show_all(bar->widget.get());
        }
        ++position;
    }
    gtk_widget_set_visible(box_.get(), !bars_.empty());
    // The overlay places the bars again at their new height, leaving no band behind.
    if (GtkWidget* overlay = gtk_widget_get_parent(box_.get())) {
        gtk_widget_queue_resize(overlay);
    }
}

// Runs on each size allocation, many of which move nothing; when BarArming returns false, the
// buttons and any running delay are left alone. When a bar above closes, those below move up and
// get a new position.
void QuestionBars::placed(Bar& bar, int position) {
    if (!bar.arming.placed(position, now())) {
        return;
    }
    for (GtkWidget* button : bar.buttons) {
        gtk_widget_set_sensitive(button, FALSE);
    }
    // The callback refers to the bar itself, so close() has to cancel this timer before the bar is
    // freed.
    bar.armed = Timeout(BarArming::delay, [&bar] {
        for (GtkWidget* button : bar.buttons) {
            gtk_widget_set_sensitive(button, TRUE);
        }
    });
}

// Remembered before closing, so that a callback that asks the same question again gets this answer
// instead of a new bar.
void QuestionBars::answer(Bar* bar, bool allowed) {
    answers_.remember(bar->question.key, bar->question.kind, allowed);
    close(bar, allowed);
}

void QuestionBars::pageGone() {
    // Always takes the front afresh, because close() changes the list and its callbacks may ask
    // more; questions added meanwhile are refused too.
    while (!bars_.empty()) {
        close(bars_.front().get(), false);
    }
}

void QuestionBars::close(Bar* bar, bool allowed) {
    // The timer and the handlers go before the widget and the bar they point to.
    bar->armed.cancel();
    bar->connections.clear();
    gtk_widget_destroy(bar->widget.get());
    // Taken out first: settling may ask a new question.
    std::vector<Settle> settles = std::move(bar->settles);
    // Frees the Bar, so `bar` must not be used below this line; only the moved callbacks and
    // `allowed` are left to work with.
    bars_.remove_if([bar](const auto& held) { return held.get() == bar; });
    arrange();
    // Called last, when the list and the layout are already consistent, so a callback may call
    // ask() again.
    for (const Settle& settle : settles) {
        settle(allowed);
    }
}

} // namespace vimlo
