#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <vector>

#include "platform/posix/signal_connection.h"

namespace vimlo {

// A script dialog of the page's (alert, confirm, prompt, the question before it is left) that
// the engine waits on while the program's own dialog asks the user in its place. The page gets
// exactly one answer, and is answered as dismissed when the program's dialog goes without one
// (destroyed with its window) or when this goes.
class HeldScriptDialog {
  public:
    // Hears the user's answer: accepted, or not (another response, or the dialog gone).
    using Answered = std::function<void(bool accepted)>;

    HeldScriptDialog() = default;
    ~HeldScriptDialog();
    HeldScriptDialog(const HeldScriptDialog&) = delete;
    HeldScriptDialog& operator=(const HeldScriptDialog&) = delete;

    // Holds the engine's `dialog` while `shown`, the program's dialog for it, asks the user;
    // its response `accept` accepts. `answered` hears the user's answer, and its owner then
    // gives the page its answer with answer().
    void hold(WebKitScriptDialog* dialog, GtkWidget* shown, gint accept, Answered answered);
    bool holding() const { return dialog_ != nullptr; }

    // Answers the engine's dialog, a confirm or the question before leaving with `accepted`, a
    // prompt with `text` where accepted and given, and closes the program's dialog. False
    // when none was held.
    bool answer(bool accepted, const char* text = nullptr);

  private:
    WebKitScriptDialog* dialog_ = nullptr;
    GtkWidget* shown_ = nullptr;
    std::vector<SignalConnection> connections_;
};

} // namespace vimlo
