#pragma once

#include <span>
#include <string_view>

namespace vimlo {

enum class DefaultSet {
    In,  // the service's "default" set allows the command
    Out, // only a grant that names the command allows it
};

// A command of a built-in service. Each is named once, here: the grant's vocabularies, the
// services' "default" sets and the resolved table are all derived from these tables.
struct CommandGrant {
    std::string_view command; // snake case, without "plugin:<service>|"
    DefaultSet defaultSet;
};

// A service's commands; those in its "default" set are in the set's order.
struct ServiceCommands {
    std::string_view service;
    std::span<const CommandGrant> commands;
};

// The built-in services, in the order the grant "default" takes their default sets.
std::span<const ServiceCommands> builtInServiceCommands();

} // namespace vimlo
