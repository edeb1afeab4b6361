#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

namespace vimlo {

// What the host does when one of the engine's processes ends under the page: the page's
// render process is replaced by loading the page again, the browser process by making the
// whole engine again; an engine that keeps failing ends the program rather than loop.
class ProcessExits {
  public:
    enum class Process { Render, Browser };
    enum class Recovery { Reload, Rebuild, GiveUp };

    // This many exits within the window are recovered from; the next one is given up on.
    static constexpr std::size_t tolerated = 2;
    static constexpr std::chrono::seconds window{60};

    Recovery ended(Process process, std::chrono::steady_clock::time_point at);

  private:
    std::deque<std::chrono::steady_clock::time_point> recent_;
};

} // namespace vimlo
