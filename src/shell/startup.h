#pragma once

#include <span>

#include "content/content_store.h"
#include "shell/host.h"
#include "shell/system.h"

namespace vimlo {

// The program: start-up in its fixed order, the run loop, and the exit code. Fatal
// errors end the process inside, by fail-fast. `content` is the compiled-in page folder.
int runHost(System& system, std::span<const ContentEntry> content,
            const ServiceMaker& makeServices);

} // namespace vimlo
