#include "services/built_in_services.h"

#include "services/service_factories.h"

namespace vimlo {

std::vector<std::unique_ptr<Service>> builtInServices(AppState& app) {
    std::vector<std::unique_ptr<Service>> services;
    services.push_back(makePathService(app));
    services.push_back(makeEventService(app));
    services.push_back(makeWindowService(app));
    services.push_back(makeWebviewService(app));
    services.push_back(makeAppService(app));
    services.push_back(makeResourcesService(app));
    services.push_back(makeImageService(app));
    services.push_back(makeMenuService(app));
    services.push_back(makeChannelService(app));
    return services;
}

} // namespace vimlo
