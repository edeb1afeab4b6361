#pragma once

#include <chrono>

namespace vimlo {

// How long the host waits before it asks an unreachable service again: a few seconds at
// first, doubling, and never more than the longest wait. `attempt` counts from 0 for the
// first retry after a failure; it starts again from 0 when the system reports the network
// back.
std::chrono::milliseconds reconnectDelay(unsigned attempt);

inline constexpr std::chrono::milliseconds firstReconnectDelay{2000};
inline constexpr std::chrono::milliseconds longestReconnectDelay{30000};

} // namespace vimlo
