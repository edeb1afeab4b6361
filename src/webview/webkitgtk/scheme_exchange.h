#pragma once

#include <webkit2/webkit2.h>

#include "http/http_message.h"

namespace vimlo {

// Translation between WebKit's custom-scheme requests and the core's value types.
HttpRequest readSchemeRequest(WebKitURISchemeRequest* request);
void finishSchemeRequest(WebKitURISchemeRequest* request, const HttpResponse& response);
// Ends the request with an error instead of an answer; the page sees a failed load.
void failSchemeRequest(WebKitURISchemeRequest* request);

} // namespace vimlo
