#pragma once

namespace vimlo {

// Makes running out of memory and any exception that nothing catches, on any thread, end
// the process through the fatal path: one "error while running Zorvel Vimlo: " message on
// standard error, then fail-fast. Installed first thing in main.
void installFatalHandlers();

// The fatal path for the exception being handled, from a catch block. Every function the
// system or an engine calls into ends in it: no exception may cross their frames, which
// may swallow it or unwind without running what the host expects.
[[noreturn]] void failOnCaughtException() noexcept;

} // namespace vimlo
