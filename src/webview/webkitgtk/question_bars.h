#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "conveniences/permission_answers.h"
#include "platform/posix/gobject_ptr.h"

namespace vimlo {

// What a question asks: who (the asking document's origin, and what the bar names), and
// for what. `key` is what the answer is held by: the origin, with whatever else the kind
// needs to tell questions apart (the other site for site data, the scheme for links).
struct Question {
    std::string key;
    PermissionKind kind;
    std::string site;
    std::string otherSite;
};

// Questions to the user in bars that lie over the top of the page: Allow or Block, held per
// key and kind for the run. A bar never moves the page under the pointer nor makes the
// window larger, its buttons take no click or key until it has been seen for a moment, and
// a page asking again while its question is open joins that question. A question nobody
// answered is a refusal once its page is gone.
class QuestionBars {
  public:
    using Settle = std::function<void(bool allowed)>;
    // How long a new bar's buttons ignore clicks and keys: a click meant for the page cannot
    // land on an answer.
    static constexpr guint armingMilliseconds = 500;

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

    void answer(Bar* bar, bool allowed);
    void close(Bar* bar, bool allowed);

    UiLanguage language_;
    GObjectPtr<GtkWidget> box_;
    PermissionAnswers answers_;
    std::list<std::unique_ptr<Bar>> bars_;
};

} // namespace vimlo
