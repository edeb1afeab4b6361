/*
 * Builds the shell's services from one context, passing to each factory the parts it takes.
 */
#include "services/built_in_services.h"

#include "services/service_factories.h"

namespace vimlo {

// The push order is the registration order, so a new service belongs at its intended place in the
// sequence.
std::vector<std::unique_ptr<Service>> builtInServices(const ServiceContext& context) {
    std::vector<std::unique_ptr<Service>> services;
    services.push_back(makePathService(context.config));
    services.push_back(makeEventService(context.events, context.emit, context.windows));
    services.push_back(makeWindowService(context.windows, context.desktop));
    services.push_back(makeWebviewService(context.windows));
    services.push_back(makeAppService(context.config, context.events, context.windows));
    services.push_back(makeResourcesService(context.resources));
    // Image, menu and resources services get the same table, so they work on shared entries.
    services.push_back(makeImageService(context.resources, context.imageDecoder));
    services.push_back(makeMenuService(context.config, context.resources, context.windows));
    services.push_back(makeChannelService(context.channels));
    return services;
}

} // namespace vimlo
