#pragma once

#include <string_view>
#include <variant>

#include "access/call.h"
#include "http/http_message.h"

namespace vimlo {

// Reads a request to the bridge scheme: a call to decide, or the answer to send at once
// (OPTIONS, a wrong method, a web view that is gone, or a malformed request).
std::variant<Call, HttpResponse> readBridgeRequest(const HttpRequest& request, bool webviewAlive,
                                                   std::string_view windowLabel,
                                                   std::string_view webviewLabel);

// The bridge scheme's answer to a decided call. Errors travel as status 200 with the
// result marker "error", so the page's call fails with exactly the error text.
HttpResponse bridgeAnswer(const CallResult& result);

} // namespace vimlo
