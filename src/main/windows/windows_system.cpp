/*
 * Provides the Windows pieces the program starts from: the window icon, the desktop session and,
 * when the install mode yields a fixed runtime folder, an environment variable naming that folder.
 */
#include "main/windows/windows_system.h"

#include <windows.h>

#include "main/windows/windows_desktop_session.h"
#include "platform/user_folders.h"
#include "platform/win32/system_error.h"
#include "platform/win32/wide_text.h"
#include "webview/webview2/runtime_folder.h"
#include "window/win32/default_window_icon.h"

namespace vimlo {

std::optional<RgbaImage> WindowsSystem::makeDefaultWindowIcon() {
    // Qualified because the bare name would find this member first and call itself.
    return vimlo::makeDefaultWindowIcon();
}

Result<void> WindowsSystem::applyRuntimeInstallMode(const AppConfig& config) {
    // The override wins over the configured mode when it holds a value.
    const std::optional<std::string> folder =
        fixedRuntimeFolder(installModeOverride_.value_or(config.runtimeInstallMode),
                           userFolder(UserFolder::Resources));
    // No folder counts as success and leaves the environment untouched.
    if (!folder) {
        return succeeded();
    }
    if (!SetEnvironmentVariableW(widen(browserFolderVariable).c_str(), widen(*folder).c_str())) {
        return Failure{environmentFailureMessage(browserFolderVariable, *folder,
                                                 systemErrorMessage(GetLastError()))};
    }
    return succeeded();
}

std::unique_ptr<DesktopSession> WindowsSystem::openDesktopSession(const AppConfig&) {
    return std::make_unique<WindowsDesktopSession>();
}

} // namespace vimlo
