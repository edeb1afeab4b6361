/*
 * Turns a bridge request into a call and a call's result into an HTTP answer. readBridgeRequest
 * checks method and headers and fills everything but the payload; once the call is known to run,
 * readBridgeArguments adds the payload in the form the Content-Type chose; bridgeAnswer wraps the
 * result. The header helpers return either a value or a Problem, which readBridgeRequest turns
 * into a 500 answer. Every answer passes through withCors.
 */
#include "access/bridge_request.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "access/bridge_names.h"
#include "access/json_text.h"
#include "access/media_type.h"
#include "http/header_text.h"
#include "http/url.h"
#include "text/percent.h"
#include "text/utf8.h"

namespace vimlo {
namespace {

// Every answer of the bridge scheme carries these last, so pages of any origin can read
// the result marker.
HttpResponse withCors(HttpResponse response) {
    response.headers.push_back({"Access-Control-Allow-Origin", "*"});
    response.headers.push_back(
        {"Access-Control-Expose-Headers", std::string(responseMarkerHeader)});
    return response;
}

// These answers carry no result marker, unlike those of bridgeAnswer, so a page can tell a
// rejected request from a call that ran and failed.
HttpResponse plainText(int status, std::string body) {
    return withCors({status, {{"Content-Type", "text/plain"}}, std::move(body)});
}

// A failed check: the message that becomes the 500 answer's body.
struct Problem {
    std::string message;
};

// Problem is a type of its own so that Checked<std::string> can tell a header's text from an error
// message.
template <typename T> using Checked = std::variant<T, Problem>;

Checked<std::string> textHeader(const HeaderList& headers, std::string_view name) {
    const auto value = findHeader(headers, name);
    if (!value) {
        return Problem{"missing " + std::string(name) + " header"};
    }
    if (!isHeaderText(*value)) {
        return Problem{std::string(name) + " header value must be a string"};
    }
    return std::string(*value);
}

std::optional<std::uint32_t> parseUnsignedDecimal(std::string_view text) {
    // from_chars takes neither a sign nor white space for an unsigned type, and reports
    // values beyond 32 bits as out of range.
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be digits: "42" gives 42, while "42x" stops early and an empty text is
    // an error. 4294967295 is the largest value accepted.
    if (error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

Checked<std::uint32_t> idHeader(const HeaderList& headers, std::string_view name) {
    auto text = textHeader(headers, name);
    if (auto* problem = std::get_if<Problem>(&text)) {
        // The message is wrapped anew because a Checked<std::string> doesn't convert to a
        // Checked<std::uint32_t>.
        return std::move(*problem);
    }
    const auto value = parseUnsignedDecimal(std::get<std::string>(text));
    if (!value) {
        return Problem{std::string(name) + " header value must be a numeric string"};
    }
    return *value;
}

// Parsing serves only as a check; the header's text is returned unchanged. A Problem from
// textHeader skips the check and passes through as it is.
Checked<std::string> originHeader(const HeaderList& headers) {
    auto text = textHeader(headers, "Origin");
    if (const auto* origin = std::get_if<std::string>(&text);
        origin && !parseAbsoluteUrl(*origin)) {
        return Problem{"Origin header is not a valid URL"};
    }
    return text;
}

// How the body is to be read, from the Content-Type alone.
Checked<BridgeCall::Arguments> argumentsKind(const HeaderList& headers) {
    const auto contentType = findHeader(headers, "Content-Type");
    if (!contentType || !isHeaderText(*contentType)) {
        // A missing or non-text Content-Type is no error: the body is taken as raw bytes. Only a
        // type that is present but unparsable or unsupported fails the request.
        return BridgeCall::Arguments::Bytes;
    }
    const auto essence = mediaTypeEssence(*contentType);
    if (!essence) {
        return Problem{"unknown content type"};
    }
    if (*essence == "application/octet-stream") {
        return BridgeCall::Arguments::Bytes;
    }
    if (*essence != "application/json") {
        return Problem{"content type " + *essence + " is not implemented"};
    }
    return BridgeCall::Arguments::Json;
}

// The request path without its leading "/", percent-decoded, as UTF-8 text.
std::string commandName(std::string_view address) {
    const auto url = parseAbsoluteUrl(address);
    if (!url) {
        return {};
    }
    std::string_view path = url->rest;
    // The query and fragment are cut before decoding, so an encoded "%3F" or "%23" stays part of
    // the name. The path "/plugin%3Awindow%7Ctitle?x" becomes "plugin:window|title".
    path = path.substr(0, path.find_first_of("?#"));
    if (path.starts_with('/')) {
        path.remove_prefix(1);
    }
    // Decoding can produce bytes that aren't valid UTF-8, so the repair has to come second.
    return repairUtf8(percentDecode(path));
}

} // namespace

std::variant<BridgeCall, HttpResponse> readBridgeRequest(const HttpRequest& request,
                                                         bool webviewAlive,
                                                         std::string_view windowLabel,
                                                         std::string_view webviewLabel) {
    // Browsers send this preflight without the bridge's own headers, so it must be answered before
    // any of them is required.
    if (request.method == "OPTIONS") {
        return withCors({200, {{"Access-Control-Allow-Headers", "*"}}, {}});
    }
    if (request.method != "POST") {
        return plainText(405, "only POST and OPTIONS are allowed");
    }
    if (!webviewAlive) {
        return plainText(500, "failed to acquire webview reference");
    }

    BridgeCall read;
    Call& call = read.call;
    // The checks run in this order and the first problem is the answer.
    auto key = textHeader(request.headers, invokeKeyHeader);
    if (auto* problem = std::get_if<Problem>(&key)) {
        return plainText(500, std::move(problem->message));
    }
    // Only the key's presence has been checked here; comparing it with the expected key is left to
    // the caller.
    call.key = std::move(std::get<std::string>(key));

    auto origin = originHeader(request.headers);
    if (auto* problem = std::get_if<Problem>(&origin)) {
        return plainText(500, std::move(problem->message));
    }
    // An Origin header holds scheme, host and port, so this address has no path.
    call.pageUrl = std::move(std::get<std::string>(origin));

    auto callback = idHeader(request.headers, callbackHeader);
    if (auto* problem = std::get_if<Problem>(&callback)) {
        return plainText(500, std::move(problem->message));
    }
    call.callback = std::get<std::uint32_t>(callback);

    auto error = idHeader(request.headers, errorHeader);
    if (auto* problem = std::get_if<Problem>(&error)) {
        return plainText(500, std::move(problem->message));
    }
    call.error = std::get<std::uint32_t>(error);

    auto arguments = argumentsKind(request.headers);
    if (auto* problem = std::get_if<Problem>(&arguments)) {
        return plainText(500, std::move(problem->message));
    }
    read.arguments = std::get<BridgeCall::Arguments>(arguments);

    // An address that can't be parsed gives an empty command name, not an error answer.
    call.command = commandName(request.url);
    call.headers = request.headers;
    call.windowLabel = windowLabel;
    call.webviewLabel = webviewLabel;
    return read;
}

// Expects a call filled by readBridgeRequest. Whenever it returns an answer, the payload has not
// been set.
std::optional<HttpResponse> readBridgeArguments(BridgeCall& read, BodyRead body) {
    switch (body.status) {
    case BodyRead::Status::Unreadable:
        return plainText(500, "the request body could not be read");
    case BodyRead::Status::TooLarge:
        // The limit is 32 << 20, so the message names 33554432 bytes.
        return plainText(500, "the request body is larger than the limit of " +
                                  std::to_string(maxBridgeBodyBytes) + " bytes");
    case BodyRead::Status::Read:
        break;
    }
    if (read.arguments == BridgeCall::Arguments::Bytes) {
        // Bytes are moved in unparsed, and an empty body stays an empty payload.
        read.call.payload = std::move(body.bytes);
        return std::nullopt;
    }
    if (body.bytes.empty()) {
        // Empty text isn't valid JSON, so a call sent without arguments gets an empty object in
        // place of a parse error.
        read.call.payload = nlohmann::json::object();
        return std::nullopt;
    }
    Result<nlohmann::json> json = readJson(body.bytes);
    if (!json) {
        return plainText(500, json.error());
    }
    read.call.payload = std::move(json).value();
    return std::nullopt;
}

HttpResponse bridgeAnswer(const CallResult& result) {
    HttpResponse response;
    // The kind of value picks the content type and the ok flag picks the marker, independently of
    // each other. A std::string goes out as raw bytes; text meant as JSON must be held in the json
    // alternative, which writes it quoted.
    if (const auto* raw = std::get_if<std::string>(&result.value)) {
        response.headers.push_back({"Content-Type", "application/octet-stream"});
        response.body = *raw;
    } else {
        response.headers.push_back({"Content-Type", "application/json"});
        response.body = writeJson(std::get<nlohmann::json>(result.value));
    }
    response.headers.push_back({std::string(responseMarkerHeader), result.ok ? "ok" : "error"});
    return withCors(std::move(response));
}

} // namespace vimlo
