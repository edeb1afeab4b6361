/*
 * Runs a command by finding its name in a table of handlers and reports a thrown CallError as a
 * failed answer.
 */
#include "shell/service.h"

namespace vimlo {

CallError invalidArgument(std::string_view name, std::string_view problem) {
    return CallError{"invalid args `" + std::string(name) + "`: " + std::string(problem)};
}

Result<void> Service::initialise(const nlohmann::json&) {
    return succeeded();
}

void Service::pageGone(std::string_view) {}

bool CommandTableService::invoke(std::string_view command, const Call& call, Responder& respond) {
    const auto found = handlers_.find(command);
    if (found == handlers_.end()) {
        return false;
    }
    // A handler must throw before it answers, or the call would be answered twice.
    try {
        found->second(call, respond);
    } catch (const CallError& error) {
        respond(CallResult::failure(error.message));
    }
    return true;
}

std::vector<std::string_view> CommandTableService::commands() const {
    std::vector<std::string_view> names;
    for (const auto& [name, handler] : handlers_) {
        // The views point into the map's keys, so they must not outlive the service.
        names.push_back(name);
    }
    return names;
}

void CommandTableService::add(std::string_view command, Handler handler) {
    // emplace changes nothing when the command is already in the table: the first handler stays.
    handlers_.emplace(std::string(command), std::move(handler));
}

void CommandTableService::add(std::string_view command, Answer answer) {
    add(command, Handler([answer = std::move(answer)](const Call& call, Responder& respond) {
            respond(answer(call));
        }));
}

} // namespace vimlo
