#pragma once

#include <memory>
#include <vector>

#include "shell/service.h"

namespace vimlo {

struct AppState;

// The shell's built-in services in registration order: path, event, window, webview,
// app, resources, image, menu.
std::vector<std::unique_ptr<Service>> builtInServices(AppState& app);

// The bridge's channel service, registered after the built-in ones.
std::unique_ptr<Service> channelService(AppState& app);

} // namespace vimlo
