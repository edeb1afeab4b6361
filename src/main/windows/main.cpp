#include <windows.h>

#include <ole2.h>
#include <shobjidl.h>

#include <optional>

#include "config/build_settings.h"
#include "content/content_store.h"
#include "main/windows/windows_system.h"
#include "platform/fail_fast.h"
#include "platform/fatal_handlers.h"
#include "platform/win32/system_error.h"
#include "platform/win32/wide_text.h"
#include "services/built_in_services.h"
#include "shell/startup.h"
#include "window/win32/dpi_awareness.h"

namespace {

std::optional<vimlo::RuntimeInstallMode> testInstallMode() {
#ifdef VIMLO_TEST_FIXED_RUNTIME_PATH
    return vimlo::FixedRuntime{VIMLO_TEST_FIXED_RUNTIME_PATH};
#else
    return std::nullopt;
#endif
}

} // namespace

int main() {
    vimlo::installFatalHandlers();
    // Before anything can make a window, so that every window gets the right scale.
    vimlo::declarePerMonitorDpiAwareness();
    // Before any window too: the taskbar ties the windows to the Start Menu shortcut by it.
    SetCurrentProcessExplicitAppUserModelID(vimlo::widen(vimlo::build::appUserModelId).c_str());
    // Single-threaded COM with OLE on top: the web view's file drops need OLE drag and drop.
    if (const HRESULT result = OleInitialize(nullptr); FAILED(result)) {
        vimlo::failFast("error while running Zorvel Vimlo: OleInitialize failed: " +
                        vimlo::systemErrorMessage(static_cast<unsigned long>(result)));
    }
    vimlo::WindowsSystem system(testInstallMode());
    return vimlo::runHost(system, vimlo::compiledContent(), vimlo::builtInServices);
}
