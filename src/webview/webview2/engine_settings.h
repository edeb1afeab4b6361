#pragma once

#include "base/result.h"
#include "config/window_settings.h"
#include "webview/webview2/webview2_abi.h"

namespace vimlo {

// Sets the engine's settings of a new web view in their fixed order. A settings version the
// runtime lacks is skipped; any other failure ends the steps.
Result<void> applyEngineSettings(ICoreWebView2Settings* engine, const WindowSettings& settings);

} // namespace vimlo
