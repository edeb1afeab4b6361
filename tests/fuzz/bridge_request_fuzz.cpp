// The bridge scheme's request reader, headers and body, with the gate and the answer behind
// it: every request gets one of the three statuses, every answer is readable by any page,
// and an error text travels back intact whatever command name the request carried.
#include <nlohmann/json.hpp>

#include "access/access_list.h"
#include "access/bridge_names.h"
#include "access/bridge_request.h"
#include "access/gate.h"
#include "access/json_text.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "http/header_text.h"
#include "http/url.h"
#include "text/utf8.h"

namespace vimlo {
namespace {

constexpr std::string_view bridgeKey = "0123456789abcdefghij";

// Holds for answers from each stage: reading the headers, refusing the call and reading the body.
void checkAnswer(const HttpResponse& response) {
    require(response.status == 200 || response.status == 405 || response.status == 500,
            "a bridge answer has status 200, 405 or 500");
    for (const Header& header : response.headers) {
        require(isHeaderText(header.value), "every answer header value is header text");
    }
    const auto size = response.headers.size();
    // The size is tested first, since subtracting 2 from a smaller unsigned count would wrap. The
    // two headers must come last and in this order.
    require(size >= 2 && response.headers[size - 2] == Header{"Access-Control-Allow-Origin", "*"} &&
                response.headers[size - 1] ==
                    Header{"Access-Control-Expose-Headers", std::string(responseMarkerHeader)},
            "every answer ends with the CORS headers");
}

void checkCall(const Call& call) {
    require(isValidUtf8(call.command), "the command name is UTF-8 text");
    require(parseAbsoluteUrl(call.pageUrl).has_value(), "the page address is an absolute URL");
    require(isHeaderText(call.key), "the key is header text");

    const LocalOrigin origin{OriginStyle::CustomScheme, false};
    const Gate gate(compiledAccessList(), origin, std::string(bridgeKey), origin.firstAddress());
    const GateDecision decision = gate.decide(call);
    // Checked in one direction only: a wrong key must lead to a drop, while the right key may lead
    // to any decision.
    require(call.key == bridgeKey || std::holds_alternative<Drop>(decision),
            "a wrong key drops the call");
    if (const auto* refusal = std::get_if<Refuse>(&decision)) {
        // The refusal takes the same way back as a failed command: its text must come out of the
        // body as one JSON string, equal to the original whatever characters it holds.
        const HttpResponse answer = bridgeAnswer(CallResult::failure(refusal->message));
        checkAnswer(answer);
        require(answer.status == 200, "a refusal is answered with status 200");
        const auto text = readJson(answer.body);
        require(text && *text == nlohmann::json(refusal->message),
                "the refusal text reaches the page unchanged");
    }
}

void checkPayload(const Call& call) {
    if (const auto* json = std::get_if<nlohmann::json>(&call.payload)) {
        // Compares the parsed values, not the text, so a different spelling of the same JSON is
        // accepted. Payloads of another kind are skipped.
        const auto reread = readJson(writeJson(*json));
        require(reread && *reread == *json, "a JSON payload survives writing and reading");
    }
}

} // namespace
} // namespace vimlo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vimlo;
    HttpRequest request = readRequestText(asText(data, size));
    // Gives either a finished answer or a call whose body is still unread.
    auto read = readBridgeRequest(request, true, "main", "main");
    if (const auto* response = std::get_if<HttpResponse>(&read)) {
        checkAnswer(*response);
        // Any other method answered at this stage must get 405 or 500.
        require(response->status != 200 || request.method == "OPTIONS",
                "only OPTIONS is answered at once with 200");
    } else {
        require(request.method == "POST", "only a POST becomes a call");
        // As the router does: the call is decided on its headers, then its body is read.
        BridgeCall& call = std::get<BridgeCall>(read);
        checkCall(call.call);
        // A value here is an answer that ends the request; without one, the call's payload is
        // ready to check. The body is read even when the gate dropped or refused the call, so the
        // body reader is exercised with any key.
        if (const auto answer = readBridgeArguments(call, request.body.take(maxBridgeBodyBytes))) {
            checkAnswer(*answer);
        } else {
            checkPayload(call.call);
        }
    }
    return 0;
}
