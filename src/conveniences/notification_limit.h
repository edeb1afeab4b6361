#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

namespace vimlo {

// How many notifications a page gets through: a page that shows them in a loop gets a few
// through and the rest are closed at once, and only the newest few stay on screen.
class NotificationLimit {
  public:
    using Clock = std::chrono::steady_clock;
    // At most this many are shown in any such period, and at most this many stay on screen.
    static constexpr std::size_t shownAtMost = 10;
    static constexpr std::chrono::seconds period{10};

    // The page asks to show one at `at`: true when it is shown, which counts it; one closed
    // at once does not count.
    bool mayShow(Clock::time_point at);
    // With `onScreen` notifications of the page on screen, whether the oldest is withdrawn.
    static bool tooManyOnScreen(std::size_t onScreen) { return onScreen > shownAtMost; }

  private:
    std::deque<Clock::time_point> recentlyShown_;
};

} // namespace vimlo
