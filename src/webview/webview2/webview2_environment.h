#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/result.h"

#include "config/window_settings.h"
#include "platform/win32/com_ptr.h"
#include "webview/webview2/webview2_abi.h"

namespace vimlo {

// The engine's user data folder of a window (profileFolder's rule), created with its parents;
// none when the system names no local data folder, and then the runtime's own default applies.
Result<std::optional<std::string>> makeProfileFolder(const WindowSettings& settings,
                                                     const std::string& identifier);

// An engine result as text: the code in hex and the system's words for it.
std::string hresultText(HRESULT result);

// Makes the engine environment for a profile folder (none: the runtime's default) and waits
// for it by running the thread's message loop, until it comes or `givenUp` holds.
Result<ComPtr<ICoreWebView2Environment>>
createEnvironment(const std::optional<std::string>& profileFolder, const WindowSettings& settings,
                  const std::function<bool()>& givenUp = {});

} // namespace vimlo
