#pragma once

#include <chrono>
#include <optional>

namespace vimlo {

// When a question bar takes clicks and keys: only once it has stayed where it is for a
// moment. A bar that appears, or moves (one above it went), under the pointer cannot take a
// click meant for what was there before.
class BarArming {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds delay{500};

    // The bar is at `position` at `at`. True when that is a new place (or its first), which
    // starts the delay again.
    bool placed(int position, Clock::time_point at);
    bool armed(Clock::time_point at) const;

  private:
    std::optional<int> position_;
    Clock::time_point since_;
};

} // namespace vimlo
