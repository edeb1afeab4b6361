/*
 * Turns a call's JSON arguments into typed C++ values. Arguments read by name are looked up
 * through findArg(), which treats an absent key and null alike; the required readers go through
 * present(), which throws for both. Integers and byte values pass through wholeNumber(), which
 * reports a bad value as nullopt so that its caller can name the accepted range in the error.
 */
#include "services/service_args.h"

#include <cmath>
#include <limits>

namespace vimlo {
namespace {

// The reference points into args, so it is valid only as long as args is.
const nlohmann::json& present(const nlohmann::json& args, std::string_view name) {
    const nlohmann::json* value = findArg(args, name);
    if (!value) {
        throw invalidArgument(name, "a value is required");
    }
    return *value;
}

// The value as a whole number in [low, high], or nullopt.
std::optional<std::int64_t> wholeNumber(const nlohmann::json& value, std::int64_t low,
                                        std::int64_t high) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // Compared as unsigned, because 2^63 or more would turn negative if cast first and slip
        // under high. The lower bound needs no test here: every caller passes a low of 0 or less.
        if (number > std::uint64_t(high)) {
            return std::nullopt;
        }
        return std::int64_t(number);
    }
    double number = 0;
    if (value.is_number_integer()) {
        // Only signed storage gets here, as unsigned values returned above. A double is exact up
        // to 2^53, far beyond the 32-bit ranges the callers ask for.
        number = double(value.get<std::int64_t>());
    } else if (value.is_number_float()) {
        number = value.get<double>();
    } else {
        return std::nullopt;
    }
    // Accepts 3.0 but refuses 3.5, NaN and infinities. The range test has to come before the cast
    // below, since converting an out-of-range double to an integer is undefined.
    if (!std::isfinite(number) || std::trunc(number) != number || number < double(low) ||
        number > double(high)) {
        return std::nullopt;
    }
    return std::int64_t(number);
}

} // namespace

const nlohmann::json& jsonArgs(const Call& call) {
    // Static, so the returned reference stays valid after the function returns.
    static const nlohmann::json empty = nlohmann::json::object();
    const auto* args = std::get_if<nlohmann::json>(&call.payload);
    return args && args->is_object() ? *args : empty;
}

const nlohmann::json* findArg(const nlohmann::json& args, std::string_view name) {
    if (!args.is_object()) {
        return nullptr;
    }
    const auto found = args.find(name);
    if (found == args.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

std::optional<std::string> optionalText(const nlohmann::json& args, std::string_view name) {
    const nlohmann::json* value = findArg(args, name);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        throw invalidArgument(name, "expected a string");
    }
    return value->get<std::string>();
}

std::string requiredText(const nlohmann::json& args, std::string_view name) {
    present(args, name);
    // present() has already thrown for a missing value, so the optional is never empty here; a
    // value of the wrong type throws inside optionalText().
    return *optionalText(args, name);
}

std::optional<std::string> optionalText(const Call& call, std::string_view name) {
    return optionalText(jsonArgs(call), name);
}

std::string requiredText(const Call& call, std::string_view name) {
    return requiredText(jsonArgs(call), name);
}

std::optional<bool> optionalFlag(const nlohmann::json& args, std::string_view name) {
    const nlohmann::json* value = findArg(args, name);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_boolean()) {
        throw invalidArgument(name, "expected a boolean");
    }
    return value->get<bool>();
}

std::uint32_t requiredUnsigned(const nlohmann::json& args, std::string_view name) {
    const auto number =
        wholeNumber(present(args, name), 0, std::numeric_limits<std::uint32_t>::max());
    if (!number) {
        throw invalidArgument(name, "expected a whole number from 0 to 4294967295");
    }
    return std::uint32_t(*number);
}

std::optional<std::uint32_t> optionalUnsigned(const nlohmann::json& args, std::string_view name) {
    // Only a missing value yields nullopt; one that is there but malformed, such as "12" in
    // quotes, still throws below.
    if (!findArg(args, name)) {
        return std::nullopt;
    }
    return requiredUnsigned(args, name);
}

std::int32_t requiredSigned(const nlohmann::json& args, std::string_view name) {
    const auto number = wholeNumber(present(args, name), std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
    if (!number) {
        throw invalidArgument(name, "expected a whole number from -2147483648 to 2147483647");
    }
    return std::int32_t(*number);
}

const nlohmann::json& requiredObject(const nlohmann::json& args, std::string_view name) {
    const nlohmann::json& value = present(args, name);
    if (!value.is_object()) {
        throw invalidArgument(name, "expected an object");
    }
    return value;
}

std::string bytesFromJson(const nlohmann::json& value, std::string_view name) {
    const auto byteAt = [&](const nlohmann::json& item) {
        const auto number = wholeNumber(item, 0, 255);
        if (!number) {
            throw invalidArgument(name, "expected byte values from 0 to 255");
        }
        // Goes through uint8_t so that 137 becomes the byte 0x89 whether or not char is signed.
        return char(std::uint8_t(*number));
    };
    std::string bytes;
    if (value.is_array()) {
        bytes.reserve(value.size());
        for (const nlohmann::json& item : value) {
            bytes.push_back(byteAt(item));
        }
        return bytes;
    }
    if (value.is_object()) {
        bytes.reserve(value.size());
        // Looks the keys up by number instead of iterating, because the object keeps its keys in
        // text order, where "10" comes before "2".
        for (std::size_t index = 0; index < value.size(); ++index) {
            const auto item = value.find(std::to_string(index));
            // With n keys, exactly "0" to n-1 must exist: {"0": 1, "2": 5} has two keys and fails
            // at index 1. An empty object gives empty bytes, like an empty array.
            if (item == value.end()) {
                throw invalidArgument(name, "expected an array of bytes");
            }
            bytes.push_back(byteAt(*item));
        }
        return bytes;
    }
    throw invalidArgument(name, "expected an array of bytes");
}

} // namespace vimlo
