#pragma once

#include <chrono>
#include <optional>

namespace vimlo {

// When a page whose engine process stopped answering gets the bar that says so (with Wait
// and Reload): only once it has been unresponsive for a while, so that a page that is only
// busy for a moment is left alone; again a while after the user chose to wait; never once it
// answers again.
class UnresponsivePage {
  public:
    using Clock = std::chrono::steady_clock;

    // On top of the few seconds the engine waits before it reports a process unresponsive.
    static constexpr std::chrono::seconds patience{2};
    // How long Wait keeps the bar away while the page stays stuck.
    static constexpr std::chrono::seconds waitAgain{10};

    void unresponsive(Clock::time_point now);
    void responsive();
    void userWaits(Clock::time_point now);

    // Whether the engine reports the page unresponsive now: the program's keys then do not
    // wait for the page.
    bool stuck() const { return since_.has_value(); }
    bool barShown(Clock::time_point now) const;
    // When barShown may next change by itself; none when nothing is pending.
    std::optional<Clock::time_point> nextChange(Clock::time_point now) const;

  private:
    std::optional<Clock::time_point> since_;
    std::optional<Clock::time_point> waited_;
};

} // namespace vimlo
