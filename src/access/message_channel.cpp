/*
 * Translates between a page's posted text and the host's Call and CallResult, keeping no state in
 * between. Reading parses the JSON, checks the fields one after another and stops at the first
 * problem, with a message that names the field. The reply needs the original call again, because
 * its two ids name the page functions that wait for the outcome.
 */
#include "access/message_channel.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "access/bridge_names.h"
#include "access/json_text.h"
#include "base/result.h"

namespace vimlo {
namespace {

using nlohmann::json;

// The parser stores a non-negative integer as unsigned, so -1, 1.5 and "1" are all refused here.
// 4294967295 still passes; 4294967296 does not, instead of being cut down to 0 by the cast.
std::optional<std::uint32_t> callbackId(const json& value) {
    if (!value.is_number_unsigned()) {
        return std::nullopt;
    }
    const auto number = value.get<std::uint64_t>();
    if (number > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(number);
}

// Fills `call` from the message object; fails with the problem when it is no well-formed
// call.
Result<void> readFields(const json& message, Call& call) {
    // Fields are written into the call as they are read, so after a failure it is half filled;
    // readChannelMessage then returns the failure and discards it.
    const auto command = message.find("cmd");
    if (command == message.end() || !command->is_string()) {
        return Failure{"message field cmd must be a string"};
    }
    call.command = command->get<std::string>();

    // Pairs each field name with its destination, so both ids are mandatory and pass the same
    // check.
    for (const auto& [name, id] :
         {std::pair<const char*, std::uint32_t*>{"callback", &call.callback},
          std::pair<const char*, std::uint32_t*>{"error", &call.error}}) {
        const auto field = message.find(name);
        const auto value = field == message.end() ? std::nullopt : callbackId(*field);
        if (!value) {
            return Failure{"message field " + std::string(name) +
                           " must be an unsigned 32-bit number"};
        }
        *id = *value;
    }

    // Only presence and type are checked here; Gate::decide compares the key itself.
    const auto key = message.find(invokeKeyField);
    if (key == message.end() || !key->is_string()) {
        return Failure{"message field " + std::string(invokeKeyField) + " must be a string"};
    }
    call.key = key->get<std::string>();

    // A call without arguments arrives without "payload", as JSON.stringify leaves out
    // undefined; it means the same as an empty body on the bridge scheme.
    const auto payload = message.find("payload");
    // An explicit null payload stays null; only a missing one becomes an empty object.
    call.payload =
        CallPayload{std::in_place_type<json>, payload == message.end() ? json::object() : *payload};

    // Options are optional: missing or null ends the reading successfully, with no headers.
    const auto options = message.find("options");
    if (options == message.end() || options->is_null()) {
        return succeeded();
    }
    if (!options->is_object()) {
        return Failure{"message field options must be an object"};
    }
    // Checked for its type only; the value is not carried into the call.
    if (const auto blocked = options->find("customProtocolIpcBlocked");
        blocked != options->end() && !blocked->is_boolean()) {
        return Failure{"message field options.customProtocolIpcBlocked must be a boolean"};
    }
    const auto headers = options->find("headers");
    if (headers == options->end() || headers->is_null()) {
        return succeeded();
    }
    if (!headers->is_object()) {
        return Failure{"message field options.headers must be an object"};
    }
    // The JSON object keeps its keys sorted, so the headers arrive in name order and not in the
    // order the page wrote them.
    for (const auto& [name, value] : headers->items()) {
        if (!value.is_string()) {
            return Failure{"message field options.headers." + name + " must be a string"};
        }
        call.headers.push_back({name, value.get<std::string>()});
    }
    return succeeded();
}

// The argument expression for the page's callback.
std::string callbackArgument(const CallPayload& value) {
    if (const auto* raw = std::get_if<std::string>(&value)) {
        json bytes = json::array();
        for (const char c : *raw) {
            // Without the cast, a byte such as 0xFF could be written as -1 where char is signed;
            // it must come out as 255.
            bytes.push_back(static_cast<std::uint8_t>(c));
        }
        return "new Uint8Array(" + writeJson(bytes) + ").buffer";
    }
    // Escaping everything outside ASCII keeps U+2028 and U+2029 out of the script text.
    return writeJson(std::get<json>(value), true);
}

} // namespace

Result<Call> readChannelMessage(std::string_view text, std::string_view pageUrl,
                                std::string_view windowLabel, std::string_view webviewLabel) {
    const Result<json> parsed = readJson(text);
    if (!parsed) {
        return parsed.failure();
    }
    const json& message = *parsed;
    if (!message.is_object()) {
        return Failure{"message must be a JSON object"};
    }
    Call call;
    if (const Result<void> read = readFields(message, call); !read) {
        return read.failure();
    }
    // Set from the caller's arguments after the fields, so nothing in the message can choose its
    // own sender address or labels.
    call.pageUrl = pageUrl;
    call.windowLabel = windowLabel;
    call.webviewLabel = webviewLabel;
    return call;
}

std::string channelReplyScript(const Call& call, const CallResult& result) {
    // Id 7 gives window["_7"]. Exactly one of the two callbacks is called, chosen by the result.
    const std::uint32_t id = result.ok ? call.callback : call.error;
    const std::string function = writeJson("_" + std::to_string(id));
    // The wrapping function keeps f out of the page's global scope, so repeated replies do not
    // clash over the constant.
    return "(function () { const f = window[" + function +
           "]; if (typeof f === \"function\") { f(" + callbackArgument(result.value) + "); } })();";
}

std::string channelConsoleScript(std::string_view message) {
    // Wrapping the message in a string makes it a quoted JSON literal, with quotes and line breaks
    // escaped.
    return "console.error(" + writeJson(std::string(message), true) + ");";
}

} // namespace vimlo
