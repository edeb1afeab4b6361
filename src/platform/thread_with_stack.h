#pragma once

#include <cstddef>
#include <functional>

#include "base/result.h"

namespace vimlo {

// Runs `work` on a new named thread with a stack of `stackBytes` and waits for it.
// Fails with the system's error when the thread cannot be made.
Result<void> runOnThreadWithStack(std::size_t stackBytes, const char* name,
                                  const std::function<void()>& work);

} // namespace vimlo
