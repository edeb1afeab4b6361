#pragma once

#include <string>

#include "http/http_message.h"
#include "webview/webview2/webview2_abi.h"

namespace vimlo {

// Text the engine hands out and the caller frees with CoTaskMemFree, as UTF-8; empty when
// the call fails.
std::string takeEngineText(HRESULT result, LPWSTR text);

// True when the headers say the request carries a body: a Content-Length above 0, or a
// JSON content type. The engine may hand such a request over without its body.
bool headersTellOfABody(const HeaderList& headers);

// The engine's request as the host's request: method, address as the engine gives it,
// headers in the engine's order, and the whole body.
HttpRequest readWebResourceRequest(ICoreWebView2WebResourceRequest* request);

// Puts the host's response on the request event: body as a memory stream (none when
// empty), status, its reason phrase and the header lines.
HRESULT putWebResourceResponse(ICoreWebView2Environment* environment,
                               ICoreWebView2WebResourceRequestedEventArgs* event,
                               const HttpResponse& response);

} // namespace vimlo
