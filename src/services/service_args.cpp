#include "services/service_args.h"

namespace vimlo {

const nlohmann::json& jsonArgs(const Call& call) {
    static const nlohmann::json empty = nlohmann::json::object();
    const auto* args = std::get_if<nlohmann::json>(&call.payload);
    return args && args->is_object() ? *args : empty;
}

std::optional<std::string> optionalText(const Call& call, std::string_view name) {
    const nlohmann::json& args = jsonArgs(call);
    const auto found = args.find(name);
    if (found == args.end() || found->is_null()) {
        return std::nullopt;
    }
    if (!found->is_string()) {
        throw ArgumentError{"invalid args `" + std::string(name) + "`: expected a string"};
    }
    return found->get<std::string>();
}

} // namespace vimlo
