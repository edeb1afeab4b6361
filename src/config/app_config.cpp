/*
 * Fills the configuration record with fixed values. Parsing the version text is the one step that
 * can fail, and it ends the build early. Fields not assigned here, such as the response headers,
 * keep their defaults.
 */
#include "config/app_config.h"

namespace vimlo {

Result<AppConfig> buildAppConfig() {
    AppConfig config;
    config.applicationName = "Zorvel Vimlo";
    config.version = "1.0.2";
    const auto version = parseSemanticVersion(config.version);
    if (!version) {
        return Failure{"invalid version " + config.version};
    }
    // Derived from the text above, so the two forms agree.
    config.semanticVersion = *version;
    config.identifier = "com.zorvel.vimlo";
    config.packageName = "zorvel-vimlo";

    WindowSettings main;
    main.title = "Zorvel Vimlo";
    main.width = 1280;
    main.height = 820;
    main.minWidth = 380;
    main.minHeight = 560;
    main.center = true;
    // Stores a copy; later changes to main would not reach the record.
    config.windows.push_back(main);

    config.pattern = "brownfield";
    config.runtimeInstallMode =
        RuntimeInstaller{RuntimeInstaller::Kind::DownloadBootstrapper, true};
    config.bundleIcons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                          "icons/icon.ico"};
    config.pageFolder = "../dist";
    return config;
}

} // namespace vimlo
