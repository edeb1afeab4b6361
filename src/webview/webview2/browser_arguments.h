#pragma once

#include <string>

#include "config/window_settings.h"

namespace vimlo {

struct BrowserArgumentsResult {
    std::string arguments;
    std::string error; // the proxy address cannot be used; then `arguments` is empty
};

// The engine's extra command line for a window's web view: the window's own text when it
// has one, else the host's feature switches, autoplay without a gesture and the proxy.
BrowserArgumentsResult browserArguments(const WindowSettings& settings);

} // namespace vimlo
