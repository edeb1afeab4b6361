#include "platform/fatal_handlers.h"

#include <exception>
#include <new>
#include <string>

#include "platform/fail_fast.h"

namespace vimlo {
namespace {

// A constant message: making a text could itself need memory that is not there.
[[noreturn]] void onOutOfMemory() {
    failFast("error while running Zorvel Vimlo: out of memory");
}

// Rethrowing is the only way to read the exception that is ending the process; nothing is
// unwound by it, and the process ends right here.
std::string reasonForTermination() {
    const std::exception_ptr current = std::current_exception();
    if (!current) {
        return "terminate called without an active exception";
    }
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& error) {
        return std::string("uncaught exception: ") + error.what();
    } catch (...) {
        return "uncaught exception of an unknown type";
    }
}

[[noreturn]] void onTerminate() {
    failFast("error while running Zorvel Vimlo: " + reasonForTermination());
}

} // namespace

[[noreturn]] void failOnCaughtException() noexcept {
    onTerminate();
}

void installFatalHandlers() {
    std::set_new_handler(onOutOfMemory);
    std::set_terminate(onTerminate);
}

} // namespace vimlo
