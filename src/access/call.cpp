/*
 * Builds call outcomes; each names its variant alternative, so an error text becomes a JSON string
 * and never ends up as raw bytes.
 */
#include "access/call.h"

#include <utility>

namespace vimlo {

CallResult CallResult::success(nlohmann::json value) {
    return {true, CallPayload{std::in_place_type<nlohmann::json>, std::move(value)}};
}

CallResult CallResult::bytes(std::string raw) {
    return {true, CallPayload{std::in_place_type<std::string>, std::move(raw)}};
}

CallResult CallResult::failure(std::string message) {
    return {false, CallPayload{std::in_place_type<nlohmann::json>, std::move(message)}};
}

} // namespace vimlo
