/*
 * Carries out the Windows steps of start-up: the default icon, the runtime folder, the event loop,
 * and native windows with their engine environments. createEventLoop has to run before
 * createWindow, because it records whether a runtime is installed and makeWebview reads that flag.
 * Errors travel back as text, where an empty string means none.
 */
#include "main/windows/windows_platform.h"

#include <windows.h>

#include <memory>

#include "platform/user_folders.h"
#include "platform/win32/system_error.h"
#include "platform/win32/wide_text.h"
#include "shell/app_state.h"
#include "webview/webview2/missing_runtime_dialog.h"
#include "webview/webview2/runtime_folder.h"
#include "webview/webview2/webview2_environment.h"
#include "webview/webview2/webview2_loader.h"
#include "window/win32/default_window_icon.h"
#include "window/win32/win32_event_loop.h"
#include "window/win32/win32_window.h"

namespace vimlo {
namespace {

constexpr const char* runtimeNotInstalled =
    "runtime-not-installed: the WebView2 Runtime is not installed";

} // namespace

std::optional<RgbaImage> WindowsPlatform::makeDefaultWindowIcon() {
    return vimlo::makeDefaultWindowIcon();
}

// The override, when set, wins over the configured mode. Without a folder the environment stays as
// it is, which counts as success; otherwise the variable changes for this process and for children
// it starts later.
std::string WindowsPlatform::applyRuntimeInstallMode(const AppConfig& config) {
    const std::optional<std::string> folder =
        fixedRuntimeFolder(installModeOverride_.value_or(config.runtimeInstallMode),
                           userFolder(UserFolder::Resources));
    if (!folder) {
        return {};
    }
    if (!SetEnvironmentVariableW(widen(browserFolderVariable).c_str(), widen(*folder).c_str())) {
        return environmentFailureMessage(browserFolderVariable, *folder,
                                         systemErrorMessage(GetLastError()));
    }
    return {};
}

std::unique_ptr<EventLoop> WindowsPlatform::createEventLoop() {
    runtimeInstalled_ = Webview2Loader::instance().availableRuntimeVersion().has_value();
    return std::make_unique<Win32EventLoop>();
}

std::string WindowsPlatform::createWindow(AppState& app, const WindowSettings& settings) {
    WindowCallbacks callbacks;
    const std::string label = settings.label;
    // The label is captured by copy because settings may be gone when the callback runs; app is
    // held by reference and must outlive the window.
    callbacks.destroyed = [&app, label] { app.windowDestroyed(label); };
    Win32WindowResult made = Win32Window::create(settings, app.record.defaultIcon, callbacks);
    if (!made.window) {
        return made.error;
    }
    // On failure the window moves into a shared_ptr, which keeps the posted task copyable; the
    // window goes with the task's last copy.
    if (const std::string error = makeWebview(app, settings); !error.empty()) {
        // The window goes by a posted message, after the caller has seen the error; with the
        // failure the process ends first, taking the window with it.
        app.loop->post([window = std::shared_ptr<Win32Window>(std::move(made.window))] {});
        return error;
    }
    return {};
}

std::string WindowsPlatform::makeWebview(AppState& app, const WindowSettings& settings) {
    if (!runtimeInstalled_) {
        showMissingRuntimeDialog();
        return runtimeNotInstalled;
    }
    const ProfileFolderResult profile = makeProfileFolder(settings, app.record.config.identifier);
    if (!profile.error.empty()) {
        return profile.error;
    }
    // Windows with the same profile folder share one environment, shaped by the settings of the
    // first. A failed creation stores nothing, so the next window tries again.
    if (!environments_.contains(profile.folder)) {
        EnvironmentResult environment = createEnvironment(profile.folder, settings);
        if (!environment.environment) {
            return environment.error;
        }
        environments_.emplace(profile.folder, std::move(environment.environment));
    }
    return "the web view cannot be made: this build makes no controller yet";
}

} // namespace vimlo
