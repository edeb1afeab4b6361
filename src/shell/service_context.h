#pragma once

#include "config/app_config.h"
#include "ports/desktop.h"
#include "ports/image_decoder.h"
#include "shell/channel_store.h"
#include "shell/event_bus.h"
#include "shell/event_emitter.h"
#include "shell/resource_table.h"
#include "shell/window_table.h"

namespace vimlo {

// What the host lends its services, each part by reference for the whole run. A service's
// maker takes from it only the parts that service uses.
struct ServiceContext {
    const AppConfig& config;
    EventBus& events;
    // Hands an event to the listening pages, as the host does.
    EventEmitter emit;
    ResourceTable& resources;
    ChannelStore& channels;
    const WindowTable& windows;
    const Desktop& desktop;
    const ImageDecoder& imageDecoder;
};

} // namespace vimlo
