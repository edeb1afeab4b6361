#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "access/gate.h"
#include "http/http_message.h"
#include "shell/service_registry.h"

namespace vimlo {

// Which web view a call came from.
struct WebviewLabels {
    std::string window;
    std::string webview;
};

// What becomes of a bridge-scheme request: an answer; no answer at all (a dropped call); or
// a failure as the network's, for a call whose arguments the engine withheld, so that the
// page's script sends it again over the message channel rather than get an error for it.
struct CallDropped {};
struct TransportFailed {};
using BridgeOutcome = std::variant<HttpResponse, CallDropped, TransportFailed>;

// Takes page-bridge calls from both transports through the gate to the services.
class BridgeRouter {
  public:
    BridgeRouter(const Gate& gate, const ServiceRegistry& services);

    // A bridge-scheme request. `respond` gets its outcome: CallDropped when the call has a
    // wrong key and must get no answer at all. The body is read only for a call that runs
    // and takes arguments.
    void handleSchemeRequest(HttpRequest request, bool webviewAlive, const WebviewLabels& labels,
                             std::function<void(BridgeOutcome)> respond) const;

    // A message-channel text. `runScript` runs a script in the sending page: the reply,
    // or a console message when the text is no call. True when the call was dropped (wrong
    // key) and gets no answer at all.
    bool handleChannelMessage(std::string_view text, std::string_view pageUrl,
                              const WebviewLabels& labels,
                              std::function<void(std::string script)> runScript) const;

  private:
    // Runs a call the gate did not drop.
    void route(const Call& call, const GateDecision& decision,
               std::function<void(CallResult)> done) const;

    const Gate& gate_;
    const ServiceRegistry& services_;
};

} // namespace vimlo
