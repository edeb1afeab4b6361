#pragma once

#include <optional>
#include <string>

namespace vimlo {

// The per-user folders the system names, and the program's own folder.
enum class UserFolder {
    Home,
    Desktop,
    Documents,
    Downloads,
    Pictures,
    Music,
    Videos,
    Templates,
    Public,
    Config,    // roaming settings
    Data,      // roaming data
    LocalData, // data that stays on this machine
    Cache,
    Temp,
    Executables, // where the user's own programs go
    Fonts,       // the user's fonts
    Runtime,     // sockets and other files that live as long as the session
    Resources,   // the folder of the running executable
};

// The folder's path as UTF-8, or nullopt when the system has none of that kind.
std::optional<std::string> userFolder(UserFolder folder);

} // namespace vimlo
