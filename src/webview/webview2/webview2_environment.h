#pragma once

#include <string>

#include "config/window_settings.h"
#include "platform/win32/com_ptr.h"
#include "webview/webview2/webview2_abi.h"

namespace vimlo {

struct ProfileFolderResult {
    std::string folder; // empty: the runtime's own default
    std::string error;
};

// The engine's user data folder of a window, created with its parents: the window's
// `dataDirectory`, else the local application data folder joined with the identifier.
ProfileFolderResult makeProfileFolder(const WindowSettings& settings,
                                      const std::string& identifier);

// An engine result as text: the code in hex and the system's words for it.
std::string hresultText(HRESULT result);

struct EnvironmentResult {
    ComPtr<ICoreWebView2Environment> environment;
    std::string error;
};

// Makes the engine environment for a profile folder and waits for it by running the
// thread's message loop.
EnvironmentResult createEnvironment(const std::string& profileFolder,
                                    const WindowSettings& settings);

} // namespace vimlo
