#pragma once

#include "ports/main_thread.h"

namespace vimlo {

// The GTK main loop as the shell's event loop.
class GtkEventLoop final : public EventLoop {
  public:
    GtkEventLoop();
    void post(std::function<void()> task) override;
    int run(std::function<void()> ready) override;
    void quit(int exitCode) override;
    void postAfter(std::chrono::milliseconds delay, std::function<void()> task) override;

  private:
    int exitCode_ = 0;
};

} // namespace vimlo
