#pragma once

namespace vimlo {

// What a launch found of a copy of the program that already runs on the same profile.
enum class RunningCopy {
    None,          // no copy runs: this one goes on
    HandedOver,    // a copy runs and brought its window to the front
    NotResponding, // a copy runs but did not answer in time
};

} // namespace vimlo
