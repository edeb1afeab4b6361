/*
 * Sends requests through the two-step reading of a bridge call, headers first and body second, and
 * checks the call or the HTTP answer that comes out. The helpers build a request that would
 * succeed, and the tests then spoil or replace parts of it, so a refusal can be traced to one
 * cause. readWhole joins both steps into one variant, and expectCall and expectResponse unwrap the
 * side a test counts on. Statuses, header lists and message texts are compared exactly, so
 * rewording an answer breaks these tests. The last test goes the other way, from a CallResult to
 * the response that carries it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "access/bridge_request.h"

namespace vimlo {
namespace {

// The path decodes to "plugin:window|inner_size": %3A is ":" and %7C is "|".
constexpr const char* bridgeUrl = "http://ipc.localhost/plugin%3Awindow%7Cinner_size";

// These two headers end each expected header list below. Lists are compared in order, so a reader
// that emitted the pair swapped or earlier would fail.
const HeaderList corsHeaders = {{"Access-Control-Allow-Origin", "*"},
                                {"Access-Control-Expose-Headers", "Casement-Response"}};

// Headers that pass each check. The callback id 3458764513 lies above 2147483647, the largest
// signed 32-bit number, so reading ids as signed would fail already with this basic request.
HeaderList validHeaders() {
    return {{"Content-Type", "application/json"},
            {"Casement-Invoke-Key", "0123456789abcdefghij"},
            {"Origin", "http://casement.localhost"},
            {"Casement-Callback", "3458764513"},
            {"Casement-Error", "17"}};
}

// The default body "{}" fits the JSON content type of validHeaders, so a test that varies headers
// or the URL gets no trouble from the body.
HttpRequest post(HeaderList headers, std::string body = "{}", std::string url = bridgeUrl) {
    return {"POST", std::move(url), std::move(headers), std::move(body)};
}

// The headers of a valid request with one header replaced, or left out when `value` is
// nullopt.
HeaderList with(std::string_view name, std::optional<std::string> value,
                HeaderList headers = validHeaders()) {
    // Drops the old header first, so the request never carries two of that name. Spell `name` as
    // validHeaders does: this comparison is not the case-blind one the reader uses.
    std::erase_if(headers, [&](const Header& h) { return h.name == name; });
    if (value) {
        // The new value goes to the end of the list, so a replaced header also changes place.
        // Nesting two calls of this helper through `headers` changes two headers at once.
        headers.push_back({std::string(name), *value});
    }
    return headers;
}

// The request read as a call that runs is read: its headers, then its body.
std::variant<Call, HttpResponse> readWhole(HttpRequest request, bool webviewAlive = true) {
    // The headers are judged before the body is touched. `request` has to stay alive after this,
    // because its body is taken only once the headers have passed. The two labels are the ones
    // ReadsTheCallOfAValidRequest looks for in the call.
    auto read = readBridgeRequest(request, webviewAlive, "main", "main-view");
    if (auto* response = std::get_if<HttpResponse>(&read)) {
        return std::move(*response);
    }
    // A reference and not a copy: readBridgeArguments fills in the payload through it, and the
    // finished call is then moved out of the same object.
    BridgeCall& call = std::get<BridgeCall>(read);
    // The limit is passed to take, so the size of the body is bounded while it is read. A returned
    // response means failure; an empty optional means the payload is in place.
    if (auto problem = readBridgeArguments(call, request.body.take(maxBridgeBodyBytes))) {
        return std::move(*problem);
    }
    return std::move(call.call);
}

// Returns the answer of a request that must not become a call. If it does become one, the test is
// marked failed and goes on with an empty response.
HttpResponse expectResponse(HttpRequest request, bool webviewAlive = true) {
    // Built before the request is moved away, since the failure message needs the method and URL
    // afterwards.
    const std::string what = request.method + " " + request.url;
    auto read = readWhole(std::move(request), webviewAlive);
    EXPECT_TRUE(std::holds_alternative<HttpResponse>(read)) << what;
    return std::holds_alternative<HttpResponse>(read) ? std::get<HttpResponse>(read)
                                                      : HttpResponse{};
}

// Counterpart of expectResponse. It reports the unexpected status and text, then returns an empty
// Call, because the ASSERT macros of GoogleTest cannot be used in a function that returns a value.
Call expectCall(HttpRequest request) {
    auto read = readWhole(std::move(request));
    if (const auto* response = std::get_if<HttpResponse>(&read)) {
        ADD_FAILURE() << "answered " << response->status << ": " << response->body;
        return {};
    }
    return std::get<Call>(read);
}

// The headers of a refusal: the content type first, then the shared pair.
HeaderList plainTextHeaders() {
    HeaderList headers = {{"Content-Type", "text/plain"}};
    headers.insert(headers.end(), corsHeaders.begin(), corsHeaders.end());
    return headers;
}

// Fixes the order of the earliest checks: the method comes first, then the web view, then the
// headers. OPTIONS therefore gets its 200 even when the web view is gone.
TEST(BridgeRequest, AnswersOptionsWrongMethodsAndGoneWebviewsAtOnce) {
    HeaderList optionsHeaders = {{"Access-Control-Allow-Headers", "*"}};
    optionsHeaders.insert(optionsHeaders.end(), corsHeaders.begin(), corsHeaders.end());
    for (const bool alive : {true, false}) {
        // Sent without a single header, as a browser's preflight cannot carry the key; OPTIONS
        // must not depend on it.
        const HttpResponse options = expectResponse({"OPTIONS", bridgeUrl, {}, {}}, alive);
        EXPECT_EQ(options.status, 200);
        EXPECT_EQ(options.headers, optionsHeaders);
        EXPECT_EQ(options.body, "");
    }
    // Methods are compared with regard to case, so "post" and "options" are refused like GET. The
    // headers are valid here, which leaves the method as the only reason for the 405.
    for (const char* method : {"GET", "PUT", "DELETE", "HEAD", "post", "options", ""}) {
        const HttpResponse response = expectResponse({method, bridgeUrl, validHeaders(), "{}"});
        EXPECT_EQ(response.status, 405) << method;
        EXPECT_EQ(response.headers, plainTextHeaders()) << method;
        EXPECT_EQ(response.body, "only POST and OPTIONS are allowed") << method;
    }
    // The web view is looked for before any header is read.
    const HttpResponse gone = expectResponse(post({}), false);
    // A missing key would also give 500, so the status alone proves nothing here; the body text
    // below shows which check answered.
    EXPECT_EQ(gone.status, 500);
    EXPECT_EQ(gone.headers, plainTextHeaders());
    EXPECT_EQ(gone.body, "failed to acquire webview reference");
}

// The checks run in the order key, Origin, callback, error, content type, and the first failure
// decides the answer. Rows with two faults prove the order: with a bad key and no Origin, the
// message is about the key.
TEST(BridgeRequest, ChecksHeadersInOrderAndAnswersTheFirstProblem) {
    struct Case {
        const char* what;
        HeaderList headers;
        const char* message;
    };
    // "Not text" covers control characters such as 0x01, 0x7F and a line feed, and bytes of 0x80
    // and above. "null" is what browsers send as the Origin of an opaque page; it counts as
    // present but is no URL. An empty Origin is likewise reported as invalid, not as missing.
    const Case cases[] = {
        {"nothing", {}, "missing Casement-Invoke-Key header"},
        {"no key", with("Casement-Invoke-Key", std::nullopt), "missing Casement-Invoke-Key header"},
        {"key not text", with("Casement-Invoke-Key", "0123\x01"),
         "Casement-Invoke-Key header value must be a string"},
        {"key not text, no Origin",
         with("Origin", std::nullopt, with("Casement-Invoke-Key", "\xC3\xA9")),
         "Casement-Invoke-Key header value must be a string"},
        {"no Origin", with("Origin", std::nullopt), "missing Origin header"},
        {"Origin not text", with("Origin", "http://caf\xC3\xA9.example"),
         "Origin header value must be a string"},
        {"Origin null", with("Origin", "null"), "Origin header is not a valid URL"},
        {"Origin relative", with("Origin", "/index.html"), "Origin header is not a valid URL"},
        {"Origin empty, no callback", with("Casement-Callback", std::nullopt, with("Origin", "")),
         "Origin header is not a valid URL"},
        {"no callback", with("Casement-Callback", std::nullopt),
         "missing Casement-Callback header"},
        {"callback not text", with("Casement-Callback", "1\x7F"),
         "Casement-Callback header value must be a string"},
        {"no error", with("Casement-Error", std::nullopt), "missing Casement-Error header"},
        {"error not text", with("Casement-Error", "\n"),
         "Casement-Error header value must be a string"},
        {"error not a number, bad content type",
         with("Content-Type", "json", with("Casement-Error", "x")),
         "Casement-Error header value must be a numeric string"},
    };
    // Each row shares the status and headers of a refusal; only the message tells the rows apart.
    for (const Case& c : cases) {
        const HttpResponse response = expectResponse(post(c.headers));
        EXPECT_EQ(response.status, 500) << c.what;
        EXPECT_EQ(response.headers, plainTextHeaders()) << c.what;
        EXPECT_EQ(response.body, c.message) << c.what;
    }
}

// An id is made of digits alone and must fit 0 to 4294967295. Both id headers go through the same
// list, so their rules cannot drift apart.
TEST(BridgeRequest, IdsAreUnsigned32BitDecimals) {
    for (const char* name : {"Casement-Callback", "Casement-Error"}) {
        // Signs, points, exponents, hex prefixes and blanks on either side are refused, and so is
        // an empty value. 4294967296 is one past the range, and the twenty nines do not fit 64
        // bits either, so a value that wrapped round would be noticed.
        for (const char* bad : {"", "-1", "+1", "-0", "1.0", "1e3", "0x10", " 1", "1 ", "abc",
                                "4294967296", "99999999999999999999"}) {
            const HttpResponse response = expectResponse(post(with(name, bad)));
            EXPECT_EQ(response.status, 500);
            EXPECT_EQ(response.body, std::string(name) + " header value must be a numeric string")
                << name << " '" << bad << "'";
        }
    }
    struct Case {
        const char* text;
        std::uint32_t value;
    };
    // Both ends of the range, and leading zeros, which are allowed: "007" is read as 7 and not
    // refused or taken as octal.
    for (const Case& c : {Case{"0", 0}, Case{"007", 7}, Case{"4294967295", 4294967295u}}) {
        const Call call =
            expectCall(post(with("Casement-Error", c.text, with("Casement-Callback", c.text))));
        EXPECT_EQ(call.callback, c.value) << c.text;
        EXPECT_EQ(call.error, c.value) << c.text;
    }
}

// Follows each part of a request into its field of the call, then repeats this with other
// spellings of the header names.
TEST(BridgeRequest, ReadsTheCallOfAValidRequest) {
    // The tab shows that it is the one control character a text value may hold. The request is
    // kept and passed on as a copy, since its headers are compared with those of the call further
    // down.
    const HttpRequest request =
        post(with("Casement-Invoke-Key", "key\twith tab"), R"({"a":[1,2]})");
    const Call call = expectCall(request);
    EXPECT_EQ(call.command, "plugin:window|inner_size");
    EXPECT_EQ(call.key, "key\twith tab");
    // The page URL is the Origin header as sent, without a slash added at the end.
    EXPECT_EQ(call.pageUrl, "http://casement.localhost");
    EXPECT_EQ(call.callback, 3458764513u);
    EXPECT_EQ(call.error, 17u);
    EXPECT_EQ(call.payload, CallPayload(nlohmann::json{{"a", {1, 2}}}));
    EXPECT_EQ(call.headers, request.headers);
    EXPECT_EQ(call.windowLabel, "main");
    EXPECT_EQ(call.webviewLabel, "main-view");

    // Header names compare without regard to case, as in HTTP.
    const Call lower = expectCall(post({{"casement-invoke-key", "k"},
                                        {"origin", "ipc://localhost"},
                                        {"CASEMENT-CALLBACK", "1"},
                                        {"casement-error", "2"}},
                                       "raw"));
    EXPECT_EQ(lower.key, "k");
    EXPECT_EQ(lower.pageUrl, "ipc://localhost");
    // No Content-Type was sent, so the body stays raw bytes. The string alternative is named
    // outright, because a literal could convert to JSON as well.
    EXPECT_EQ(lower.payload, CallPayload(std::in_place_type<std::string>, "raw"));
}

// The content type picks the reader of the body. Without a usable header, or with
// application/octet-stream, the bytes pass unchanged; application/json is parsed; another
// well-formed type is "not implemented" and a malformed one is "unknown".
TEST(BridgeRequest, ReadsTheBodyByContentType) {
    using nlohmann::json;
    // The length is given because the text holds a zero byte, at which a plain literal would end:
    // 3 + 1 + 5 + 1 = 10 bytes.
    const std::string raw("raw\0bytes\xFF", 10);
    // Exactly at the nesting limit: 512 arrays inside each other. The next string has one level
    // more and must be refused.
    const std::string nested512 = std::string(512, '[') + std::string(512, ']');
    const std::string nested513 = std::string(513, '[') + std::string(513, ']');
    struct Case {
        // nullopt leaves the header out, which differs from an empty value: a missing header means
        // raw bytes, an empty one is an unknown type.
        std::optional<std::string> contentType;
        std::string body;
        std::optional<CallPayload> payload; // nullopt: answered with status 500 and `message`
        std::string message;
    };
    // Type names ignore case, and blanks around the type and a trailing ";" are accepted, but
    // parameters must be well formed: "charset", "charset=" and an unclosed quote spoil the whole
    // header. An empty JSON body counts as {}. The message names the type in lower case and
    // without parameters. In the last parse error the bad byte 0xFF comes back as EF BF BD, which
    // is U+FFFD, so the answer stays valid UTF-8.
    const Case cases[] = {
        {std::nullopt, raw, CallPayload(std::in_place_type<std::string>, raw), ""},
        {"application/json\x01", raw, CallPayload(std::in_place_type<std::string>, raw), ""},
        {"application/octet-stream", raw, CallPayload(std::in_place_type<std::string>, raw), ""},
        {"Application/Octet-Stream; x=y", "", CallPayload(std::in_place_type<std::string>, ""), ""},
        {"application/json", R"({"path":"a/b","n":[1,2.5,null]})",
         CallPayload(json{{"path", "a/b"}, {"n", {1, 2.5, nullptr}}}), ""},
        {"APPLICATION/JSON; charset=UTF-8", "\"text\"", CallPayload(json("text")), ""},
        {" application/json ;charset=\"utf-8\"; ", "7", CallPayload(json(7)), ""},
        {"application/json", "", CallPayload(json::object()), ""},
        {"application/json", nested512, CallPayload(json::parse(nested512)), ""},
        {"application/json", nested513, std::nullopt, "JSON nested deeper than 512 levels"},
        {"application/json", "{", std::nullopt,
         "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error while "
         "parsing object key - unexpected end of input; expected string literal"},
        {"application/json", "1e500", std::nullopt,
         "[json.exception.out_of_range.406] number overflow parsing '1e500'"},
        {"application/json", "\"\xFF\"", std::nullopt,
         "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error while "
         "parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\xEF\xBF\xBD'"},
        {"text/plain", "hello", std::nullopt, "content type text/plain is not implemented"},
        {"Text/Plain; charset=utf-8", "hello", std::nullopt,
         "content type text/plain is not implemented"},
        {"multipart/form-data; boundary=x", "", std::nullopt,
         "content type multipart/form-data is not implemented"},
        {"", "{}", std::nullopt, "unknown content type"},
        {"json", "{}", std::nullopt, "unknown content type"},
        {"application/", "{}", std::nullopt, "unknown content type"},
        {"/json", "{}", std::nullopt, "unknown content type"},
        {"application /json", "{}", std::nullopt, "unknown content type"},
        {"application/json x", "{}", std::nullopt, "unknown content type"},
        {"application/json, text/plain", "{}", std::nullopt, "unknown content type"},
        {"application/json; charset", "{}", std::nullopt, "unknown content type"},
        {"application/json; charset=", "{}", std::nullopt, "unknown content type"},
        {"application/json; charset=\"utf-8", "{}", std::nullopt, "unknown content type"},
        {"application/json; a=b c", "{}", std::nullopt, "unknown content type"},
    };
    for (const Case& c : cases) {
        const std::string what = c.contentType.value_or("(no Content-Type)") + " / " + c.body;
        auto read = readWhole(post(with("Content-Type", c.contentType), c.body));
        if (c.payload) {
            // Has to stop the test on failure, because std::get on the wrong alternative would
            // throw in the next line.
            ASSERT_TRUE(std::holds_alternative<Call>(read)) << what;
            EXPECT_EQ(std::get<Call>(read).payload, *c.payload) << what;
        } else {
            ASSERT_TRUE(std::holds_alternative<HttpResponse>(read)) << what;
            const auto& response = std::get<HttpResponse>(read);
            EXPECT_EQ(response.status, 500) << what;
            EXPECT_EQ(response.headers, plainTextHeaders()) << what;
            EXPECT_EQ(response.body, c.message) << what;
        }
    }
}

// Covers the two ways in which taking the body itself fails, before its content matters.
TEST(BridgeRequest, ABodyTheEngineCouldNotHandOverOrPastTheLimitIsNoCall) {
    HttpRequest unreadable = post(validHeaders());
    // Stands in for an engine that fails to deliver the body. The function receives the byte
    // limit, which it ignores, and reports the failure through the status.
    unreadable.body = RequestBody([](std::size_t) {
        return BodyRead{BodyRead::Status::Unreadable, {}};
    });
    const HttpResponse response = expectResponse(std::move(unreadable));
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.headers, plainTextHeaders());
    EXPECT_EQ(response.body, "the request body could not be read");

    // A body past the limit is refused; one at the limit is read.
    for (const std::size_t size : {maxBridgeBodyBytes, maxBridgeBodyBytes + 1}) {
        HttpRequest large =
            post(with("Content-Type", "application/octet-stream"), std::string(size, 'x'));
        auto read = readWhole(std::move(large));
        // The octet-stream type keeps parsing out of this test, so the size alone decides. The
        // refusal names the limit and not the size of the body.
        if (size <= maxBridgeBodyBytes) {
            ASSERT_TRUE(std::holds_alternative<Call>(read)) << size;
            EXPECT_EQ(std::get<std::string>(std::get<Call>(read).payload).size(), size);
        } else {
            ASSERT_TRUE(std::holds_alternative<HttpResponse>(read)) << size;
            EXPECT_EQ(std::get<HttpResponse>(read).body,
                      "the request body is larger than the limit of 33554432 bytes");
        }
    }
}

// The command is what follows the first slash after the host, up to "?" or "#", with percent
// escapes decoded. The scheme and host play no part in it.
TEST(BridgeRequest, CommandNameIsThePercentDecodedPath) {
    struct Case {
        const char* url;
        const char* command;
    };
    // Only one leading slash is removed, so "//twice" gives "/twice". An escaped slash is decoded
    // after the path has been found and stays in the name, and a "%" without two hex digits is
    // kept as it is. A missing path gives an empty command, not an error. E2 82 is the start of a
    // three-byte character and becomes one U+FFFD, while C0 and AF cannot begin a character and
    // become one each.
    const Case cases[] = {
        {"http://ipc.localhost/plugin%3Awindow%7Cinner_size", "plugin:window|inner_size"},
        {"ipc://localhost/plugin%3Aapp%7Ccasement_version", "plugin:app|casement_version"},
        {"ipc://localhost/plugin:path|join", "plugin:path|join"},
        {"http://ipc.localhost/plugin%3aevent%7clisten?x=1#y", "plugin:event|listen"},
        {"http://ipc.localhost/a%2Fb", "a/b"},
        {"http://ipc.localhost//twice", "/twice"},
        {"http://ipc.localhost/", ""},
        {"http://ipc.localhost", ""},
        {"http://ipc.localhost/100%", "100%"},
        {"http://ipc.localhost/caf%C3%A9", "caf\xC3\xA9"},
        // Bytes that are not UTF-8 become U+FFFD, each ill-formed part once.
        {"http://ipc.localhost/greet%FF%FEx", "greet\xEF\xBF\xBD\xEF\xBF\xBDx"},
        {"http://ipc.localhost/cut%E2%82", "cut\xEF\xBF\xBD"},
        {"http://ipc.localhost/plugin%3Awindow%7C%C0%AF", "plugin:window|\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(expectCall(post(validHeaders(), "{}", c.url)).command, c.command) << c.url;
    }
}

// The status is 200 even for a failed call; a page tells success from failure by the
// Casement-Response header. That is why the shared headers expose it: a script could not read it
// across origins otherwise.
TEST(BridgeAnswer, CarriesTheResultAndItsMarker) {
    struct Case {
        const char* what;
        CallResult result;
        const char* contentType;
        const char* marker;
        std::string body;
    };
    // Object keys come out sorted, so "height" precedes "width" although it was given second. A
    // failure text is sent as a JSON string with its quotes and line feeds escaped. Bytes skip
    // JSON, and their length is given because they contain a zero byte.
    const Case cases[] = {
        {"JSON", CallResult::success({{"width", 800}, {"height", 600}}), "application/json", "ok",
         R"({"height":600,"width":800})"},
        {"null", CallResult::success(nullptr), "application/json", "ok", "null"},
        {"bytes", CallResult::bytes(std::string("\x89PNG\0\x01", 6)), "application/octet-stream",
         "ok", std::string("\x89PNG\0\x01", 6)},
        {"refusal", CallResult::failure("Command plugin:window|close not allowed by ACL"),
         "application/json", "error", R"("Command plugin:window|close not allowed by ACL")"},
        {"quotes", CallResult::failure("a \"b\" \\ c\n"), "application/json", "error",
         R"("a \"b\" \\ c\n")"},
        // A service's text that is not UTF-8 is repaired, never a reason to fail.
        {"not UTF-8", CallResult::success("name\xFF"), "application/json", "ok",
         "\"name\xEF\xBF\xBD\""},
    };
    for (const Case& c : cases) {
        const HttpResponse response = bridgeAnswer(c.result);
        EXPECT_EQ(response.status, 200) << c.what;
        // The order is part of the check: content type, marker, then the shared pair.
        HeaderList expected = {{"Content-Type", c.contentType}, {"Casement-Response", c.marker}};
        expected.insert(expected.end(), corsHeaders.begin(), corsHeaders.end());
        EXPECT_EQ(response.headers, expected) << c.what;
        EXPECT_EQ(response.body, c.body) << c.what;
    }
}

} // namespace
} // namespace vimlo
