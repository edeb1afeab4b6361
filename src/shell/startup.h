#pragma once

#include <span>

#include "content/content_store.h"
#include "ports/host_platform.h"

namespace vimlo {

// The program: start-up in its fixed order, the run loop, and the exit code. Fatal
// errors end the process inside, by fail-fast. `content` is the compiled-in page folder.
int runHost(HostPlatform& platform, std::span<const ContentEntry> content, int argc, char** argv);

} // namespace vimlo
