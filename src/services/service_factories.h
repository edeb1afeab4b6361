#pragma once

#include <memory>

#include "shell/service.h"

namespace vimlo {

struct AppState;

std::unique_ptr<Service> makePathService(AppState& app);
std::unique_ptr<Service> makeEventService(AppState& app);
std::unique_ptr<Service> makeWindowService(AppState& app);
std::unique_ptr<Service> makeWebviewService(AppState& app);
std::unique_ptr<Service> makeAppService(AppState& app);
std::unique_ptr<Service> makeResourcesService(AppState& app);
std::unique_ptr<Service> makeImageService(AppState& app);
std::unique_ptr<Service> makeMenuService(AppState& app);
std::unique_ptr<Service> makeChannelService(AppState& app);

} // namespace vimlo
