#pragma once

#include <webkit2/webkit2.h>

#include <list>
#include <memory>
#include <string>

#include "conveniences/permission_answers.h"

namespace vimlo {

// Asks the user, in a bar above the page, before a page of any origin gets a permission
// (notifications, location, camera and microphone, clipboard and the rest): Allow or Block
// per origin and kind, held for the run. A question nobody answered is a refusal once its
// page is gone.
class PermissionPrompts {
  public:
    PermissionPrompts(WebKitWebView* view, UiLanguage language);
    ~PermissionPrompts();
    PermissionPrompts(const PermissionPrompts&) = delete;
    PermissionPrompts& operator=(const PermissionPrompts&) = delete;

    GtkWidget* widget() const { return box_; }
    // The engine asks; answered at once when the user already answered this origin and kind.
    void ask(WebKitPermissionRequest* request);
    // The page that asked is gone: every open question is refused.
    void pageGone();

  private:
    struct Prompt;

    // The user answered: remembered for the origin and kind, and the question closes.
    void answer(Prompt* prompt, bool allowed);
    void close(Prompt* prompt, bool allowed);

    WebKitWebView* view_;
    UiLanguage language_;
    GtkWidget* box_; // held, so that it outlives its window while questions are open
    PermissionAnswers answers_;
    std::list<std::unique_ptr<Prompt>> prompts_;
};

} // namespace vimlo
