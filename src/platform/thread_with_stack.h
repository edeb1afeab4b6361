#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace vimlo {

// Runs `work` on a new named thread with a stack of `stackBytes` and waits for it.
// Returns the system's error when the thread cannot be made, otherwise empty.
std::string runOnThreadWithStack(std::size_t stackBytes, const char* name,
                                 const std::function<void()>& work);

} // namespace vimlo
