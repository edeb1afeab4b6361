#pragma once

#include <chrono>
#include <optional>

namespace vimlo {

// Whether the user has just clicked or typed in the page: what lets a page's own request
// (a print, a download) through as the user's. One input lets one request through, so a
// page cannot turn a single click into a stream of them.
class UserActivation {
  public:
    using Clock = std::chrono::steady_clock;
    // How long after a click or key press a request still counts as the user's.
    static constexpr std::chrono::milliseconds lifetime{5000};

    void inputSeen(Clock::time_point at);
    // True, once, when there was input within the lifetime before `at`.
    bool consume(Clock::time_point at);

  private:
    std::optional<Clock::time_point> lastInput_;
};

} // namespace vimlo
