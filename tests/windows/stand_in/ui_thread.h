#pragma once

#include <windows.h>

#include <functional>

namespace vimlo::stand_in {

// Completions and events run on the thread that asked for the environment, through its
// message loop, as the runtime delivers them: never inside the call that started them.
void startUiThread();
void postToUi(std::function<void()> work);

// The runtime refuses calls from other threads; the stand-in logs them and does the same.
bool onUiThread();
HRESULT refuseWrongThread(const char* call);

// From another thread: runs `work` on the UI thread and returns once it has run, or at once
// if the UI thread's loop has gone.
void runOnUi(std::function<void()> work);

} // namespace vimlo::stand_in
