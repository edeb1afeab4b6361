#pragma once

#include <memory>
#include <vector>

#include "shell/service.h"
#include "shell/service_context.h"

namespace vimlo {

// The shell's built-in services in registration order: path, event, window, webview,
// app, resources, image, menu, and last the bridge's channel service.
std::vector<std::unique_ptr<Service>> builtInServices(const ServiceContext& context);

} // namespace vimlo
