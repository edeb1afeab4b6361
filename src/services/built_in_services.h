#pragma once

#include <memory>
#include <vector>

#include "shell/service.h"

namespace vimlo {

struct AppState;

// The shell's built-in services in registration order: path, event, window, webview,
// app, resources, image, menu, and last the bridge's channel service.
std::vector<std::unique_ptr<Service>> builtInServices(AppState& app);

} // namespace vimlo
