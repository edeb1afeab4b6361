/*
 * Answers pages' questions about paths: where base directories are, and how path text is joined,
 * split and resolved. One path style, taken from the running system when the service is made, is
 * used by the commands and by the script given to pages, so both follow the same rules. Most
 * commands work on text alone; only finding a base directory and resolving against the working
 * folder depend on the system's surroundings.
 */
#include "services/service_factories.h"

#include <filesystem>

#include "platform/path_style.h"
#include "services/base_directories.h"
#include "services/service_args.h"
#include "shell/page_scripts.h"
#include "text/path_rules.h"
#include "vimlo_service_scripts_js.h"

namespace vimlo {
namespace {

// Missing, not an array, or holding anything but strings: each throws with the argument's name. An
// empty array is accepted and gives an empty list.
std::vector<std::string> textList(const nlohmann::json& args, std::string_view name) {
    const nlohmann::json* value = findArg(args, name);
    if (!value || !value->is_array()) {
        throw invalidArgument(name, "expected an array of strings");
    }
    std::vector<std::string> list;
    for (const nlohmann::json& item : *value) {
        if (!item.is_string()) {
            throw invalidArgument(name, "expected an array of strings");
        }
        list.push_back(item.get<std::string>());
    }
    return list;
}

// Read anew on each call, as the working folder can change while the program runs. The error_code
// form keeps std::filesystem from throwing its own exception, so the failure is reported as a
// CallError.
std::string workingFolder() {
    std::error_code error;
    const std::filesystem::path cwd = std::filesystem::current_path(error);
    if (error) {
        throw CallError{"the working folder is not available: " + error.message()};
    }
    return cwd.string();
}

// Base directories and path text with the rules of the system the program runs on.
class PathService final : public CommandTableService {
  public:
    explicit PathService(const AppConfig& config) : identifier_(config.identifier) {
        add("resolve_directory", [this](const Call& call) {
            const nlohmann::json& args = jsonArgs(call);
            const std::string name = requiredText(args, "directory");
            const auto base = baseDirectory(name, identifier_, style_, userFolder);
            // The name may be fine and the directory still missing on this system, so this is
            // returned as a failed result and not thrown as an invalid argument.
            if (!base) {
                return CallResult::failure("the " + name +
                                           " directory is not available on this system");
            }
            const auto relative = optionalText(args, "path");
            // An empty path counts as none: the base directory is returned as it is, without going
            // through joinPaths.
            if (!relative || relative->empty()) {
                return CallResult::success(*base);
            }
            // An absolute path names a place of its own and has no meaning below the base
            // directory, so it is refused before the join.
            if (isAbsolutePath(style_, *relative)) {
                throw invalidArgument("path", "must be relative to the directory");
            }
            return CallResult::success(joinPaths(style_, {*base, *relative}));
        });
        add("resolve", [this](const Call& call) {
            // The working folder is fetched whatever the paths are, so the call fails without one
            // even if a path is absolute.
            return CallResult::success(
                resolvePaths(style_, textList(jsonArgs(call), "paths"), workingFolder()));
        });
        add("normalize", [this](const Call& call) {
            return CallResult::success(normalizePath(style_, requiredText(call, "path")));
        });
        add("join", [this](const Call& call) {
            return CallResult::success(joinPaths(style_, textList(jsonArgs(call), "paths")));
        });
        add("dirname", [this](const Call& call) {
            return CallResult::success(pathDirname(style_, requiredText(call, "path")));
        });
        add("extname", [this](const Call& call) {
            return CallResult::success(pathExtname(style_, requiredText(call, "path")));
        });
        add("basename", [this](const Call& call) {
            const std::string path = requiredText(call, "path");
            return CallResult::success(
                pathBasename(style_, path, optionalText(call, "ext").value_or("")));
        });
        add("is_absolute", [this](const Call& call) {
            return CallResult::success(isAbsolutePath(style_, requiredText(call, "path")));
        });
    }

    std::string_view name() const override { return "path"; }

    // Pages get both characters inside the script and need no call to learn them. They pass
    // through jsLiteral because the Windows separator, a backslash, would otherwise escape the
    // character after it in the script.
    std::string pageScript() const override {
        return renderTemplate(embedded::pathJs,
                              {{"separator", jsLiteral(std::string(1, pathSeparator(style_)))},
                               {"delimiter", jsLiteral(std::string(1, pathDelimiter(style_)))}});
    }

  private:
    // A copy, so the service does not need the configuration once it has been made.
    std::string identifier_;
    const PathStyle style_ = systemPathStyle();
};

} // namespace

std::unique_ptr<Service> makePathService(const AppConfig& config) {
    return std::make_unique<PathService>(config);
}

} // namespace vimlo
