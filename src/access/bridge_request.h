#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <variant>

#include "access/call.h"
#include "http/http_message.h"

namespace vimlo {

// A bridge call as its request's headers give it. Its arguments are read from the body only
// once the call is known to run, so the body of a refused or dropped call is never read.
struct BridgeCall {
    enum class Arguments { Json, Bytes };

    Call call; // without its payload yet
    Arguments arguments = Arguments::Json;
};

// Reads a request to the bridge scheme from its method and headers: a call to decide, or the
// answer to send at once (OPTIONS, a wrong method, a web view that is gone, or a malformed
// request).
std::variant<BridgeCall, HttpResponse> readBridgeRequest(const HttpRequest& request,
                                                         bool webviewAlive,
                                                         std::string_view windowLabel,
                                                         std::string_view webviewLabel);

// The largest body a bridge call's arguments may have: a larger one is refused before more
// of it is read.
inline constexpr std::size_t maxBridgeBodyBytes = 32 << 20;

// Sets the call's payload from what reading the request's body gave. Returns the answer to
// send instead when the arguments cannot be read.
std::optional<HttpResponse> readBridgeArguments(BridgeCall& read, BodyRead body);

// The bridge scheme's answer to a decided call. Errors travel as status 200 with the
// result marker "error", so the page's call fails with exactly the error text.
HttpResponse bridgeAnswer(const CallResult& result);

} // namespace vimlo
