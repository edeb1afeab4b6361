#pragma once

#include <webkit2/webkit2.h>

#include <functional>

#include "conveniences/shortcuts.h"
#include "platform/posix/signal_connection.h"

namespace vimlo {

// Back and forward from the keyboard (Alt+Left, Alt+Right) and the mouse's own buttons, once
// the page has seen them and left them alone: a page's script in a world of the host's own
// tells which ones the page did not take.
class HistoryKeys {
  public:
    // `view` outlives this; `go` runs Convenience::Back or Convenience::Forward.
    HistoryKeys(WebKitWebView* view, std::function<void(Convenience)> go);
    HistoryKeys(const HistoryKeys&) = delete;
    HistoryKeys& operator=(const HistoryKeys&) = delete;

  private:
    void onMessage(WebKitUserContentManager*, WebKitJavascriptResult* message);

    std::function<void(Convenience)> go_;
    SignalConnection connection_;
};

} // namespace vimlo
