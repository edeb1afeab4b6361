#pragma once

#include <string>

#include "config/window_settings.h"
#include "webview/webview2/webview2_abi.h"

namespace vimlo {

// Sets the engine's settings of a new web view in their fixed order. A settings version the
// runtime lacks is skipped; any other failure is returned as the error (empty on success).
std::string applyEngineSettings(ICoreWebView2Settings* engine, const WindowSettings& settings);

} // namespace vimlo
