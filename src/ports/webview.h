#pragma once

#include <functional>
#include <string>

#include "base/result.h"
#include "ports/predefined_action.h"
#include "ports/window.h"

namespace vimlo {

// A web view inside a window, as the host's services see it.
class Webview {
  public:
    virtual ~Webview() = default;
    virtual const std::string& label() const = 0;
    virtual const std::string& windowLabel() const = 0;
    // False once the page closed it (the window stays).
    virtual bool isAlive() const = 0;
    virtual PhysicalPosition position() const = 0;
    virtual PhysicalSize size() const = 0;
    // Loads `address` in the main frame; fails when the engine refuses to start the load.
    virtual Result<void> navigate(const std::string& address) = 0;
    // Runs a script in the web view's main frame; does nothing once it is gone.
    void evaluateScript(const std::string& script) { evaluateScript(script, nullptr); }
    // The same, then `ran` on the main thread once the engine has run the script or given
    // it up (at once when the web view is gone).
    virtual void evaluateScript(const std::string& script, std::function<void()> ran) = 0;
    // Copy, Cut, Paste, SelectAll, Undo and Redo, as the page's editing commands; the
    // other actions do nothing here.
    virtual void runEditingCommand(PredefinedAction action) = 0;
};

} // namespace vimlo
