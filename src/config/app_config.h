#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "config/semantic_version.h"
#include "config/window_settings.h"

namespace vimlo {

// A configured response header: a text sent unchanged, a list joined with ", ", or a map
// written as "key value" entries in key order joined with "; ".
using HeaderSetting =
    std::variant<std::string, std::vector<std::string>, std::map<std::string, std::string>>;

// The configurable extra headers of the local content scheme, in the order they are sent.
struct ResponseHeaders {
    std::optional<HeaderSetting> accessControlAllowCredentials;
    std::optional<HeaderSetting> accessControlAllowHeaders;
    std::optional<HeaderSetting> accessControlAllowMethods;
    std::optional<HeaderSetting> accessControlExposeHeaders;
    std::optional<HeaderSetting> accessControlMaxAge;
    std::optional<HeaderSetting> crossOriginEmbedderPolicy;
    std::optional<HeaderSetting> crossOriginOpenerPolicy;
    std::optional<HeaderSetting> crossOriginResourcePolicy;
    std::optional<HeaderSetting> permissionsPolicy;
    std::optional<HeaderSetting> serviceWorkerAllowed;
    std::optional<HeaderSetting> timingAllowOrigin;
    std::optional<HeaderSetting> xContentTypeOptions;
    std::optional<HeaderSetting> custom; // sent as Casement-Custom-Header
};

using ContentSecurityPolicy =
    std::variant<std::string, std::map<std::string, std::vector<std::string>>>;

struct FixedRuntime {
    std::string path;
};

struct RuntimeInstaller {
    enum class Kind { DownloadBootstrapper, EmbedBootstrapper, OfflineInstaller };
    Kind kind = Kind::DownloadBootstrapper;
    bool silent = true;
};

using RuntimeInstallMode = std::variant<FixedRuntime, RuntimeInstaller>;

// Settings that only installers read; the program never looks at them at run time.
struct PackagingSettings {
    std::string rpmRelease = "1";
    std::string macOSMinimumSystemVersion = "10.13";
    std::string iOSMinimumSystemVersion = "15.0";
};

// The compiled-in configuration record; immutable once built.
struct AppConfig {
    std::string applicationName;
    std::string version;
    SemanticVersion semanticVersion;
    std::string identifier;
    std::string packageName;
    std::string authors;
    std::string description;

    std::vector<WindowSettings> windows;
    std::optional<ContentSecurityPolicy> contentSecurityPolicy;
    std::optional<ResponseHeaders> responseHeaders;
    std::string pattern;
    bool freezeObjectPrototype = false;

    std::map<std::string, nlohmann::json> serviceSettings;
    RuntimeInstallMode runtimeInstallMode;
    std::vector<std::string> bundleIcons;
    std::string pageFolder;
    PackagingSettings packaging;
};

// Builds the program's record. A version that does not parse is reported as an error.
Result<AppConfig> buildAppConfig();

} // namespace vimlo
