/*
 * Checks both directions of a message channel between a web page and its host: JSON text is read
 * into a Call, and a CallResult is written back as a script for the page to run. The reading tests
 * each alter a fresh copy of one valid message and compare the fields or the exact error text. The
 * script tests start from a Call that carries just two ids and compare the whole script, character
 * by character. No test shares changeable state with another, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "access/message_channel.h"

namespace vimlo {
namespace {

using nlohmann::json;

// Returns a new value on each call, so a test can edit its copy freely. The callback id 3458764513
// lies above 2147483647, the signed 32-bit limit, so a reader that stored ids as signed numbers
// would fail.
json validMessage() {
    return {{"cmd", "plugin:window|inner_size"},
            {"callback", 3458764513u},
            {"error", 17},
            {"payload", {{"label", "main"}}},
            {"options",
             {{"headers", {{"Casement-Channel-Id", "5"}, {"X-Extra", "a b"}}},
              {"customProtocolIpcBlocked", true}}},
            {"__CASEMENT_INVOKE_KEY__", "0123456789abcdefghij"}};
}

// The page URL and both labels are arguments, not message fields; a test can therefore tell that
// they reach the Call without being named in the JSON.
Result<Call> read(std::string_view text) {
    return readChannelMessage(text, "http://casement.localhost/", "main", "main-view");
}

TEST(ChannelMessage, ReadsAWellFormedMessage) {
    const auto result = read(validMessage().dump());
    // ASSERT leaves the test here on failure, so the dereference below never touches a result that
    // holds an error.
    ASSERT_TRUE(result) << result.error();
    const Call& call = *result;
    EXPECT_EQ(call.command, "plugin:window|inner_size");
    EXPECT_EQ(call.callback, 3458764513u);
    EXPECT_EQ(call.error, 17u);
    // With double braces nlohmann::json builds an object with one pair, not an array of two
    // strings.
    EXPECT_EQ(call.payload, CallPayload(json{{"label", "main"}}));
    EXPECT_EQ(call.headers, (HeaderList{{"Casement-Channel-Id", "5"}, {"X-Extra", "a b"}}));
    EXPECT_EQ(call.key, "0123456789abcdefghij");
    EXPECT_EQ(call.pageUrl, "http://casement.localhost/");
    EXPECT_EQ(call.windowLabel, "main");
    EXPECT_EQ(call.webviewLabel, "main-view");
}

TEST(ChannelMessage, OptionalPartsMayBeLeftOut) {
    json bare = validMessage();
    // A missing payload must read as {}, whereas the null payload set below must stay null.
    // Missing, null and empty options all give an empty header list.
    bare.erase("payload");
    bare.erase("options");
    json nulls = validMessage();
    nulls["options"] = nullptr;
    nulls["payload"] = nullptr;
    json emptyOptions = validMessage();
    emptyOptions["options"] = json::object();
    // 4294967295 is the largest unsigned 32-bit value and 0 the smallest, so both ends of the id
    // range must be accepted.
    emptyOptions["callback"] = 4294967295u;
    emptyOptions["error"] = 0;
    struct Case {
        const char* what;
        json message;
        CallPayload payload;
    };
    const Case cases[] = {
        // A call without arguments means the same as an empty body on the bridge scheme.
        {"no payload, no options", bare, CallPayload(json::object())},
        {"null options and payload", nulls, CallPayload(json(nullptr))},
        {"empty options, extreme ids", emptyOptions, CallPayload(json{{"label", "main"}})},
    };
    for (const Case& c : cases) {
        const auto result = read(c.message.dump());
        ASSERT_TRUE(result) << c.what;
        const Call& call = *result;
        EXPECT_EQ(call.payload, c.payload) << c.what;
        EXPECT_TRUE(call.headers.empty()) << c.what;
        // The expected ids come from the case's own message, which lets one loop serve both the
        // usual ids and the extreme ones.
        EXPECT_EQ(call.callback, c.message["callback"].get<std::uint32_t>()) << c.what;
        EXPECT_EQ(call.error, c.message["error"].get<std::uint32_t>()) << c.what;
    }
}

TEST(ChannelMessage, ExplainsTextsThatAreNoCall) {
    // Assigning by key replaces a field or adds it, and the rest stays valid, so the error can
    // only come from the named field.
    auto changed = [](const char* field, json value) {
        json message = validMessage();
        message[field] = std::move(value);
        return message.dump();
    };
    auto removed = [](const char* field) {
        json message = validMessage();
        message.erase(field);
        return message.dump();
    };
    auto option = [](const char* field, json value) {
        json message = validMessage();
        message["options"][field] = std::move(value);
        return message.dump();
    };
    // Shared by five cases: missing, negative, fractional, text, and 4294967296, which is one more
    // than the largest id accepted above.
    const std::string callbackMessage = "message field callback must be an unsigned 32-bit number";
    const std::string keyMessage = "message field __CASEMENT_INVOKE_KEY__ must be a string";
    struct Case {
        std::string text;
        std::string message;
    };
    // Parse errors carry nlohmann::json's own wording, so a library update that rewords them
    // breaks these rows. Columns count bytes from 1: in {"cmd":"\xFF"} the bad byte is the ninth,
    // and the expected text shows it as U+FFFD. The 600 nested arrays are well-formed JSON and
    // fail on depth alone.
    const Case cases[] = {
        {"not json",
         "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error while "
         "parsing value - invalid literal; last read: 'no'"},
        {"", "[json.exception.parse_error.101] parse error at line 1, column 1: syntax error while "
             "parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"{\"cmd\":\"\xFF\"}",
         "[json.exception.parse_error.101] parse error at line 1, column 9: syntax error while "
         "parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\xEF\xBF\xBD'"},
        {std::string(600, '[') + std::string(600, ']'), "JSON nested deeper than 512 levels"},
        {"[1]", "message must be a JSON object"},
        {"\"text\"", "message must be a JSON object"},
        {"null", "message must be a JSON object"},
        {removed("cmd"), "message field cmd must be a string"},
        {changed("cmd", 5), "message field cmd must be a string"},
        {removed("callback"), callbackMessage},
        {changed("callback", -1), callbackMessage},
        {changed("callback", 1.5), callbackMessage},
        {changed("callback", "1"), callbackMessage},
        {changed("callback", 4294967296u), callbackMessage},
        {changed("error", nullptr), "message field error must be an unsigned 32-bit number"},
        {removed("__CASEMENT_INVOKE_KEY__"), keyMessage},
        {changed("__CASEMENT_INVOKE_KEY__", 7), keyMessage},
        {changed("options", "x"), "message field options must be an object"},
        {option("customProtocolIpcBlocked", "yes"),
         "message field options.customProtocolIpcBlocked must be a boolean"},
        {option("headers", json::array()), "message field options.headers must be an object"},
        {option("headers", {{"Casement-Channel-Id", 5}}),
         "message field options.headers.Casement-Channel-Id must be a string"},
    };
    for (const Case& c : cases) {
        const auto result = read(c.text);
        ASSERT_FALSE(result) << c.text;
        EXPECT_EQ(result.error(), c.message) << c.text;
    }
}

// The expected scripts depend on nothing in the call but its ids, so the other fields keep their
// defaults.
Call callWithIds(std::uint32_t callback, std::uint32_t error) {
    Call call;
    call.callback = callback;
    call.error = error;
    return call;
}

// Each expected script was run in a JavaScript engine with window["_12"] and window["_13"]
// recording their argument.
TEST(ChannelReplyScript, CallsThePagesCallbackWithDataWrittenAsJson) {
    // The two ids differ so that a mix-up shows: success must look up _12 and failure _13.
    const Call call = callWithIds(12, 13);
    struct Case {
        const char* what;
        CallResult result;
        const char* script;
    };
    const Case cases[] = {
        {"JSON", CallResult::success({{"width", 800}}),
         R"js((function () { const f = window["_12"]; if (typeof f === "function") { f({"width":800}); } })();)js"},
        {"null", CallResult::success(nullptr),
         R"js((function () { const f = window["_12"]; if (typeof f === "function") { f(null); } })();)js"},
        // Script syntax inside a value stays inside a JSON string; non-ASCII is escaped,
        // which also keeps U+2028 from ending a line in older engines.
        {"hostile text",
         CallResult::success(json{{"t", "\"); alert(1); //</script>\xE2\x80\xA8\xC3\xA9\xFF"}}),
         R"js((function () { const f = window["_12"]; if (typeof f === "function") { f({"t":"\"); alert(1); //</script>\u2028\u00e9\ufffd"}); } })();)js"},
        {"bytes", CallResult::bytes(std::string("\x00\xFF\x07", 3)),
         R"js((function () { const f = window["_12"]; if (typeof f === "function") { f(new Uint8Array([0,255,7]).buffer); } })();)js"},
        {"no bytes", CallResult::bytes(""),
         R"js((function () { const f = window["_12"]; if (typeof f === "function") { f(new Uint8Array([]).buffer); } })();)js"},
        {"error", CallResult::failure("Command plugin:window|close not allowed by ACL"),
         R"js((function () { const f = window["_13"]; if (typeof f === "function") { f("Command plugin:window|close not allowed by ACL"); } })();)js"},
        {"hostile error", CallResult::failure("'); window.x = 1; ('\n"),
         R"js((function () { const f = window["_13"]; if (typeof f === "function") { f("'); window.x = 1; ('\n"); } })();)js"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(channelReplyScript(call, c.result), c.script) << c.what;
    }
    // Id 0 is an ordinary id, not a sign that no callback exists: a failure must still call _0.
    EXPECT_EQ(
        channelReplyScript(callWithIds(4294967295u, 0), CallResult::failure("x")),
        R"js((function () { const f = window["_0"]; if (typeof f === "function") { f("x"); } })();)js");
}

TEST(ChannelReplyScript, ConsoleMessagesAreWrittenAsJson) {
    EXPECT_EQ(channelConsoleScript("message must be a JSON object"),
              R"js(console.error("message must be a JSON object");)js");
    EXPECT_EQ(channelConsoleScript("last read: '\"\xFF'\n\xE2\x80\xA8"),
              R"js(console.error("last read: '\"\ufffd'\n\u2028");)js");
}

} // namespace
} // namespace vimlo
