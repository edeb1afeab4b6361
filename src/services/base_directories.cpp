/*
 * Turns the name of a base directory into a path, with the folder lookup and the path style
 * supplied by the caller. The name is compared, case included, with the plain folders, then the
 * program's own folders, then "appLog". A folder the lookup cannot supply gives nullopt, while an
 * unknown name throws, so callers can tell the two apart.
 */
#include "services/base_directories.h"

#include "services/service_args.h"

namespace vimlo {
namespace {

struct PlainDirectory {
    std::string_view name;
    UserFolder folder;
};

constexpr PlainDirectory plainDirectories[] = {
    {"home", UserFolder::Home},
    {"desktop", UserFolder::Desktop},
    {"document", UserFolder::Documents},
    {"download", UserFolder::Downloads},
    {"picture", UserFolder::Pictures},
    {"audio", UserFolder::Music},
    {"video", UserFolder::Videos},
    {"template", UserFolder::Templates},
    {"public", UserFolder::Public},
    {"config", UserFolder::Config},
    {"data", UserFolder::Data},
    {"localData", UserFolder::LocalData},
    {"cache", UserFolder::Cache},
    {"temp", UserFolder::Temp},
    {"executable", UserFolder::Executables},
    {"font", UserFolder::Fonts},
    {"runtime", UserFolder::Runtime},
    {"resource", UserFolder::Resources},
};

// These folders are parents: the program's identifier is appended to them.
constexpr PlainDirectory appDirectories[] = {
    {"appConfig", UserFolder::Config},
    {"appData", UserFolder::Data},
    {"appLocalData", UserFolder::LocalData},
    {"appCache", UserFolder::Cache},
};

} // namespace

std::optional<std::string> baseDirectory(std::string_view name, std::string_view identifier,
                                         PathStyle style, const UserFolderLookup& folders) {
    for (const PlainDirectory& directory : plainDirectories) {
        if (directory.name == name) {
            return folders(directory.folder);
        }
    }
    for (const PlainDirectory& directory : appDirectories) {
        if (directory.name == name) {
            const auto base = folders(directory.folder);
            // Without a parent folder there is nothing to append the identifier to, so the missing
            // folder is passed on as nullopt.
            if (!base) {
                return std::nullopt;
            }
            // With the data folder "/home/me/data" and the identifier "org.sample", "appData"
            // becomes "/home/me/data/org.sample" in POSIX style.
            return joinPaths(style, {*base, std::string(identifier)});
        }
    }
    if (name == "appLog") {
        // Logs stay on the machine: the local data folder on Windows, the data folder
        // (which XDG does not roam) elsewhere.
        const auto base =
            folders(style == PathStyle::Windows ? UserFolder::LocalData : UserFolder::Data);
        if (!base) {
            return std::nullopt;
        }
        return joinPaths(style, {*base, std::string(identifier), "logs"});
    }
    throw invalidArgument("directory", "unknown base directory \"" + std::string(name) + "\"");
}

} // namespace vimlo
