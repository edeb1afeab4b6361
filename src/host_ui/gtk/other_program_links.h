#pragma once

#include <webkit2/webkit2.h>

#include <map>
#include <string>

#include "conveniences/user_activation.h"
#include "host_ui/gtk/question_bars.h"

namespace vimlo {

// Links the engine cannot show (mailto:, another program's scheme): the page stays, the user
// is asked before the desktop's program for the scheme gets the link, and once allowed a
// link opens only for a click or key of the user's, one link per gesture.
class OtherProgramLinks {
  public:
    // `questions` settles the link questions when it goes, so it must go before this.
    OtherProgramLinks(WebKitWebView* view, GtkWindow* window, QuestionBars& questions);
    OtherProgramLinks(const OtherProgramLinks&) = delete;
    OtherProgramLinks& operator=(const OtherProgramLinks&) = delete;

    // A click or key of the user's in the page.
    void inputSeen();
    // The engine's navigation decision: true when it was a link for another program, which
    // the engine is told to ignore.
    bool decide(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);
    void windowGone() { window_ = nullptr; }

  private:
    void offer(const std::string& address, const std::string& scheme, bool byTheUser);
    void open(const std::string& address);

    WebKitWebView* view_;
    GtkWindow* window_;
    QuestionBars& questions_;
    // The user's clicks and keys in the page, each spent on at most one link.
    UserActivation gestures_;
    // Links waiting for an answer, by question key: only the newest of each is opened.
    std::map<std::string, std::string> waiting_;
};

} // namespace vimlo
