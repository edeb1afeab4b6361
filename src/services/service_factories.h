/*
 * Declares the functions that build the host's services, each returning a new service that the
 * caller alone owns, typed as the Service interface. The configuration, tables and platform parts
 * are passed by reference and stay the caller's. The window, web view and resources services hold
 * on to those references and use them whenever a command runs, so the referenced objects have to
 * outlive the services.
 */
#pragma once

#include <memory>

#include "config/app_config.h"
#include "ports/desktop.h"
#include "ports/image_decoder.h"
#include "shell/channel_store.h"
#include "shell/event_bus.h"
#include "shell/event_emitter.h"
#include "shell/resource_table.h"
#include "shell/service.h"
#include "shell/window_table.h"

namespace vimlo {

// Each service takes only the parts of the host it uses.
std::unique_ptr<Service> makePathService(const AppConfig& config);
std::unique_ptr<Service> makeEventService(EventBus& events, EventEmitter emit,
                                          const WindowTable& windows);
std::unique_ptr<Service> makeWindowService(const WindowTable& windows, const Desktop& desktop);
std::unique_ptr<Service> makeWebviewService(const WindowTable& windows);
std::unique_ptr<Service> makeAppService(const AppConfig& config, EventBus& events,
                                        const WindowTable& windows);
std::unique_ptr<Service> makeResourcesService(ResourceTable& resources);
std::unique_ptr<Service> makeImageService(ResourceTable& resources,
                                          const ImageDecoder& imageDecoder);
std::unique_ptr<Service> makeMenuService(const AppConfig& config, ResourceTable& resources,
                                         const WindowTable& windows);
std::unique_ptr<Service> makeChannelService(ChannelStore& channels);

} // namespace vimlo
