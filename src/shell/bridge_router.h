#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "access/gate.h"
#include "http/http_message.h"
#include "shell/service_registry.h"

namespace vimlo {

// Which web view a call came from.
struct WebviewLabels {
    std::string window;
    std::string webview;
};

// Takes page-bridge calls from both transports through the gate to the services.
class BridgeRouter {
  public:
    BridgeRouter(const Gate& gate, const ServiceRegistry& services);

    // A bridge-scheme request. `respond` gets the answer, or nullopt when the call is
    // dropped (wrong key) and must get no answer at all. The body is read only for a call
    // that runs and takes arguments.
    void handleSchemeRequest(HttpRequest request, bool webviewAlive, const WebviewLabels& labels,
                             std::function<void(std::optional<HttpResponse>)> respond) const;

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
