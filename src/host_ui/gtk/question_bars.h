#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "conveniences/permission_answers.h"
#include "conveniences/questions.h"
#include "platform/posix/gobject_ptr.h"

namespace vimlo {

// Questions to the user in bars that lie over the top of the page: Allow or Block, held per
// key and kind for the run. A bar never moves the page under the pointer nor makes the
// window larger, its buttons take no click or key until it has stayed where it is for a
// moment, and a page asking again while its question is open joins that question. A few
// bars show at once, the rest wait their turn; Alt and a button's letter answer the topmost.
// A question nobody answered is a refusal once its page is gone.
class QuestionBars {
  public:
    using Settle = std::function<void(bool allowed)>;

    explicit QuestionBars(UiLanguage language);
    ~QuestionBars();
    QuestionBars(const QuestionBars&) = delete;
    QuestionBars& operator=(const QuestionBars&) = delete;

    // To be laid over the page, at its top.
    GtkWidget* widget() const { return box_.get(); }
    const PermissionAnswers& answers() const { return answers_; }
    // Settled at once when the user already answered; else when the user answers or the
    // page goes.
    void ask(const Question& question, Settle settle);
    // The page that asked is gone: every open question is refused.
    void pageGone();

  private:
    struct Bar;

    std::unique_ptr<Bar> makeBar(const Question& question);
    // Shows the first few bars, the topmost with the buttons' mnemonics.
    void arrange();
    void placed(Bar& bar, int position);
    void answer(Bar* bar, bool allowed);
    void close(Bar* bar, bool allowed);

    UiLanguage language_;
    GObjectPtr<GtkWidget> box_;
    PermissionAnswers answers_;
    std::list<std::unique_ptr<Bar>> bars_;
};

} // namespace vimlo
