#include "webview/webkitgtk/scheme_exchange.h"

#include <libsoup/soup.h>

#include "http/header_text.h"
#include "platform/posix/gobject_ptr.h"
#include "text/ascii.h"

namespace vimlo {
namespace {

// The whole body; reading stops once there is more than `limit`.
BodyRead readBody(WebKitURISchemeRequest* request, std::size_t limit) {
    GObjectPtr<GInputStream> stream(webkit_uri_scheme_request_get_http_body(request));
    BodyRead read;
    if (!stream) {
        return read;
    }
    char buffer[65536];
    for (;;) {
        const gssize got =
            g_input_stream_read(stream.get(), buffer, sizeof buffer, nullptr, nullptr);
        if (got < 0) {
            return {BodyRead::Status::Unreadable, {}};
        }
        if (got == 0) {
            return read;
        }
        if (read.bytes.size() + static_cast<std::size_t>(got) > limit) {
            return {BodyRead::Status::TooLarge, {}};
        }
        read.bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

} // namespace

HttpRequest readSchemeRequest(WebKitURISchemeRequest* request) {
    HttpRequest read;
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    read.method = method ? method : "GET";
    read.url = webkit_uri_scheme_request_get_uri(request);
    if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
        SoupMessageHeadersIter iter;
        soup_message_headers_iter_init(&iter, headers);
        const char* name = nullptr;
        const char* value = nullptr;
        while (soup_message_headers_iter_next(&iter, &name, &value)) {
            read.headers.push_back({name, value});
        }
    }
    // Asked for only when needed: WebKit cannot hand the host a body that holds a Blob (a
    // Blob, a File, FormData with a file) and ends the program instead, so only the body of
    // a call that runs is ever read. Such calls come from the host's own local pages only.
    read.body = RequestBody([held = GObjectPtr<WebKitURISchemeRequest>::retain(request)](
                                std::size_t limit) { return readBody(held.get(), limit); });
    return read;
}

void finishSchemeRequest(WebKitURISchemeRequest* request, const HttpResponse& response) {
    GBytes* bytes = g_bytes_new(response.body.data(), response.body.size());
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
    g_bytes_unref(bytes);
    GObjectPtr<WebKitURISchemeResponse> answer(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(response.body.size())));
    webkit_uri_scheme_response_set_status(answer.get(), static_cast<guint>(response.status),
                                          std::string(reasonPhrase(response.status)).c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const Header& header : response.headers) {
        if (!isHeaderText(header.value)) {
            continue;
        }
        if (equalsIgnoringAsciiCase(header.name, "Content-Type")) {
            webkit_uri_scheme_response_set_content_type(answer.get(), header.value.c_str());
        }
        soup_message_headers_append(headers, header.name.c_str(), header.value.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(answer.get(), headers);
    webkit_uri_scheme_request_finish_with_response(request, answer.get());
}

void failSchemeRequest(WebKitURISchemeRequest* request) {
    g_autoptr(GError) error =
        g_error_new_literal(G_IO_ERROR, G_IO_ERROR_CANCELLED, "the call got no answer");
    webkit_uri_scheme_request_finish_error(request, error);
}

} // namespace vimlo
