#pragma once

#include <string>

#include "base/result.h"
#include "config/window_settings.h"

namespace vimlo {

// The engine's extra command line for a window's web view: the window's own text when it
// has one, else the host's feature switches, autoplay without a gesture and the proxy. Fails
// when the proxy address cannot be used.
Result<std::string> browserArguments(const WindowSettings& settings);

} // namespace vimlo
