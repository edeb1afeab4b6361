/*
 * Wraps a one-shot GLib timer whose pending callback is removed when the owner cancels, is
 * reassigned or is destroyed.
 */
#pragma once

#include <glib.h>

#include <chrono>
#include <functional>
#include <memory>

namespace vimlo {

// Runs a function once on the main loop after a delay, unless this goes first.
class Timeout {
  public:
    Timeout() = default;
    Timeout(std::chrono::milliseconds delay, std::function<void()> run)
        : state_(std::make_unique<State>(State{std::move(run), 0})) {
        // GLib keeps this raw pointer, so the state lives on the heap, where moving the Timeout
        // does not change its address.
        state_->source = g_timeout_add(static_cast<guint>(delay.count()), fire, state_.get());
    }
    Timeout(Timeout&&) noexcept = default;
    Timeout& operator=(Timeout&& other) noexcept {
        // Removes the pending source before its State is freed by the assignment below.
        cancel();
        state_ = std::move(other.state_);
        return *this;
    }
    Timeout(const Timeout&) = delete;
    Timeout& operator=(const Timeout&) = delete;
    ~Timeout() { cancel(); }

    void cancel() {
        // The state is null after a move, and source is 0 once fired or cancelled.
        if (state_ && state_->source != 0) {
            g_source_remove(state_->source);
            state_->source = 0;
        }
    }

  private:
    struct State {
        std::function<void()> run;
        guint source;
    };

    static gboolean fire(gpointer state) {
        auto* fired = static_cast<State*>(state);
        // Cleared before running, so a cancel() from inside the function does not remove the
        // source that is being dispatched.
        fired->source = 0;
        fired->run();
        return G_SOURCE_REMOVE;
    }

    std::unique_ptr<State> state_;
};

} // namespace vimlo
