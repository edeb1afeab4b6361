/*
 * Translates between the engine's web resource objects and the program's own request and response
 * types. Reading a request copies the address, method and headers at once but leaves the body
 * behind a callable, which reads the stream up to the limit its caller gives. Whether a missing
 * stream means no body or a withheld one is decided from the headers. Answering goes the other
 * way: body stream, reason and header text are built first, then joined into a response and put on
 * the event.
 */
#include "webview/webview2/web_resource_exchange.h"

#include <objbase.h>
#include <shlwapi.h>

#include <algorithm>
#include <optional>

#include "access/media_type.h"
#include "http/header_text.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/wide_text.h"

namespace vimlo {
namespace {

// The request's whole body; reading stops once there is more than `limit`. A body the
// headers announce but the engine withheld is unreadable, never an empty call.
BodyRead readContent(ICoreWebView2WebResourceRequest* request, bool bodySent, std::size_t limit) {
    ComPtr<IStream> stream;
    if (FAILED(request->get_Content(stream.put()))) {
        return {BodyRead::Status::Unreadable, {}};
    }
    BodyRead read;
    if (!stream) {
        if (bodySent) {
            return {BodyRead::Status::Unreadable, {}};
        }
        return read; // no body at all
    }
    char buffer[65536];
    for (;;) {
        ULONG got = 0;
        const HRESULT result = stream->Read(buffer, sizeof buffer, &got);
        if (FAILED(result)) {
            return {BodyRead::Status::Unreadable, {}};
        }
        // A count above the buffer's size would make the append below read past its end.
        got = std::min<ULONG>(got, sizeof buffer);
        // Checked before appending, so no more than the limit is ever stored. With a limit of
        // 100000, reads of 65536 and 34464 bytes just fit; one byte more is too large.
        if (read.bytes.size() + got > limit) {
            return {BodyRead::Status::TooLarge, {}};
        }
        read.bytes.append(buffer, got);
        // S_FALSE can come with the last bytes, so they are appended before the end is tested.
        if (result == S_FALSE || got == 0) {
            return read;
        }
    }
}

HeaderList readHeaders(ICoreWebView2HttpRequestHeaders* headers) {
    HeaderList read;
    ComPtr<ICoreWebView2HttpHeadersCollectionIterator> iterator;
    if (headers == nullptr || FAILED(headers->GetIterator(iterator.put())) || !iterator) {
        return read;
    }
    BOOL hasCurrent = FALSE;
    while (SUCCEEDED(iterator->get_HasCurrentHeader(&hasCurrent)) && hasCurrent) {
        LPWSTR name = nullptr;
        LPWSTR value = nullptr;
        const HRESULT result = iterator->GetCurrentHeader(&name, &value);
        // Both texts are taken before the result is looked at, so their memory is released for a
        // failed header too; that header is then skipped and the loop goes on.
        std::string nameText = takeEngineText(result, name);
        std::string valueText = takeEngineText(result, value);
        if (SUCCEEDED(result)) {
            read.push_back({std::move(nameText), std::move(valueText)});
        }
        BOOL hasNext = FALSE;
        if (FAILED(iterator->MoveNext(&hasNext)) || !hasNext) {
            break;
        }
    }
    return read;
}

} // namespace

bool headersTellOfABody(const HeaderList& headers) {
    if (const auto length = findHeader(headers, "Content-Length")) {
        const std::string_view digits = *length;
        const bool number = !digits.empty() && std::ranges::all_of(digits, [](char c) {
            return c >= '0' && c <= '9';
        });
        // Anything but a plain 0 says there is something.
        if (!number || digits.find_first_not_of('0') != std::string_view::npos) {
            return true;
        }
    }
    const auto type = findHeader(headers, "Content-Type");
    return type && mediaTypeEssence(*type) == "application/json";
}

std::string takeEngineText(HRESULT result, LPWSTR text) {
    std::string taken = SUCCEEDED(result) && text != nullptr ? narrow(text) : std::string();
    // The engine's string is the caller's to free, and CoTaskMemFree accepts null, so this needs
    // no condition.
    CoTaskMemFree(text);
    return taken;
}

HttpRequest readWebResourceRequest(ICoreWebView2WebResourceRequest* request) {
    HttpRequest read;
    LPWSTR text = nullptr;
    HRESULT result = request->get_Uri(&text);
    read.url = takeEngineText(result, text);
    // The address text is already freed; if get_Method failed without writing its result, the old
    // pointer would be freed a second time.
    text = nullptr;
    result = request->get_Method(&text);
    read.method = takeEngineText(result, text);
    if (read.method.empty()) {
        // A method that is missing or could not be read is taken as GET.
        read.method = "GET";
    }
    ComPtr<ICoreWebView2HttpRequestHeaders> headers;
    if (SUCCEEDED(request->get_Headers(headers.put()))) {
        read.headers = readHeaders(headers.get());
    }
    // Read only for a call that runs, as on the other engine.
    read.body = RequestBody([held = ComPtr<ICoreWebView2WebResourceRequest>::share(request),
                             sent = headersTellOfABody(read.headers)](std::size_t limit) {
        // The callable keeps its own hold on the request, because the body may be read after this
        // function has returned.
        return readContent(held.get(), sent, limit);
    });
    return read;
}

HRESULT putWebResourceResponse(ICoreWebView2Environment* environment,
                               ICoreWebView2WebResourceRequestedEventArgs* event,
                               const HttpResponse& response) {
    ComPtr<IStream> body;
    if (!response.body.empty()) {
        // SHCreateMemStream copies the bytes, so the stream does not depend on the response's
        // buffer. An empty body skips this and passes a null stream on.
        body = ComPtr<IStream>::adopt(
            SHCreateMemStream(reinterpret_cast<const BYTE*>(response.body.data()),
                              static_cast<UINT>(response.body.size())));
        // The function reports failure only by a null stream, so an error code is chosen here.
        if (!body) {
            return E_OUTOFMEMORY;
        }
    }
    const std::wstring reason = widen(reasonPhrase(response.status));
    const std::wstring headers = widen(headerBlock(response.headers));
    ComPtr<ICoreWebView2WebResourceResponse> answer;
    const HRESULT made = environment->CreateWebResourceResponse(
        body.get(), response.status, reason.c_str(), headers.c_str(), answer.put());
    if (FAILED(made)) {
        return made;
    }
    return event->put_Response(answer.get());
}

} // namespace vimlo
