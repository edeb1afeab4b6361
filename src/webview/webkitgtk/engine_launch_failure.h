#pragma once

namespace vimlo {

// The engine ends the program, with a fatal log nothing can return from, when a process it
// starts dies before it has reported its id (a web process killed as it starts). In that one
// case the program starts itself anew in its own place instead: the page went with its
// process anyway, and the profile keeps the user's login. When that keeps happening, the
// crash-loop rule of the other process deaths gives up and the program ends as the engine
// wants. Before the engine starts and before any other thread logs.
void restartWhenAnEngineProcessDiesAtBirth();

} // namespace vimlo
