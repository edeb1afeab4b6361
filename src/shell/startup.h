#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "content/content_store.h"
#include "ports/backend.h"
#include "shell/service.h"

namespace vimlo {

struct AppState;

// Makes the host services, in registration order, for the running application.
using ServiceMaker = std::function<std::vector<std::unique_ptr<Service>>(AppState& app)>;

// The program: start-up in its fixed order, the run loop, and the exit code. Fatal
// errors end the process inside, by fail-fast. `content` is the compiled-in page folder.
int runHost(Backend& backend, std::span<const ContentEntry> content,
            const ServiceMaker& makeServices, int argc, char** argv);

} // namespace vimlo
