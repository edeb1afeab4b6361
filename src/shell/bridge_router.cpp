/*
 * Takes page calls from two transports, turns each into a Call, has the gate decide it and runs
 * what the gate lets through. Both entry points read their input, return early on a Drop and then
 * share route(), which turns a refusal, an unknown service or an unknown command into a failed
 * CallResult. They differ in how that result goes back: as an HTTP response, or as a script run in
 * the page.
 */
#include "shell/bridge_router.h"

#include <memory>

#include "access/bridge_names.h"
#include "access/bridge_request.h"
#include "access/message_channel.h"

namespace vimlo {

BridgeRouter::BridgeRouter(const Gate& gate, const ServiceRegistry& services)
    : gate_(gate), services_(services) {}

void BridgeRouter::handleSchemeRequest(HttpRequest request, bool webviewAlive,
                                       const WebviewLabels& labels,
                                       std::function<void(BridgeOutcome)> respond) const {
    auto read = readBridgeRequest(request, webviewAlive, labels.window, labels.webview);
    if (auto* immediate = std::get_if<HttpResponse>(&read)) {
        respond(std::move(*immediate));
        return;
    }
    BridgeCall& call = std::get<BridgeCall>(read);
    const GateDecision decision = gate_.decide(call.call);
    if (std::holds_alternative<Drop>(decision)) {
        respond(CallDropped{});
        return;
    }
    // Refused calls and the channel fetch take no arguments: their bodies stay unread.
    if (std::holds_alternative<Dispatch>(decision) && call.call.command != channelFetchCommand) {
        BodyRead body = request.body.take(maxBridgeBodyBytes);
        // Only an unreadable body becomes a transport failure. Any other status goes on to
        // readBridgeArguments, and a response from it ends the request before the service is
        // reached.
        if (body.status == BodyRead::Status::Unreadable) {
            respond(TransportFailed{});
            return;
        }
        if (auto problem = readBridgeArguments(call, std::move(body))) {
            respond(std::move(*problem));
            return;
        }
    }
    route(call.call, decision, [respond](CallResult result) { respond(bridgeAnswer(result)); });
}

bool BridgeRouter::handleChannelMessage(std::string_view text, std::string_view pageUrl,
                                        const WebviewLabels& labels,
                                        std::function<void(std::string script)> runScript) const {
    Result<Call> read = readChannelMessage(text, pageUrl, labels.window, labels.webview);
    if (!read) {
        runScript(channelConsoleScript(read.error()));
        return false;
    }
    // The reply closure shares ownership of the call, so channelReplyScript can still read it if
    // the service answers after this function has returned.
    auto call = std::make_shared<Call>(std::move(read).value());
    const GateDecision decision = gate_.decide(*call);
    if (std::holds_alternative<Drop>(decision)) {
        return true;
    }
    route(*call, decision,
          [call, runScript](CallResult result) { runScript(channelReplyScript(*call, result)); });
    return false;
}

void BridgeRouter::route(const Call& call, const GateDecision& decision,
                         std::function<void(CallResult)> done) const {
    if (const auto* refusal = std::get_if<Refuse>(&decision)) {
        done(CallResult::failure(refusal->message));
        return;
    }
    // A Drop arriving here would make this get throw std::bad_variant_access, which is why both
    // callers return on it first.
    const auto& dispatch = std::get<Dispatch>(decision);
    Service* service = services_.find(dispatch.service);
    if (!service) {
        done(CallResult::failure(serviceNotFound(dispatch.service)));
        return;
    }
    Responder respond = std::move(done);
    // A false result means that the service has no such command. The responder is passed without a
    // move so that it can still carry the failure.
    if (!service->invoke(dispatch.command, call, respond)) {
        respond(CallResult::failure(commandNotFound(dispatch.command)));
    }
}

} // namespace vimlo
