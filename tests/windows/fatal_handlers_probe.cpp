// Installs the program's fatal handlers, as its main does first, then fails in the way its
// one argument names: allocation, exception, exception-on-thread or unknown-exception.
#include <cstddef>
#include <limits>
#include <new>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "platform/fatal_handlers.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    vimlo::installFatalHandlers();
    const std::string_view fault = argv[1];
    if (fault == "allocation") {
        // More than any allocator can give: operator new fails at once.
        volatile std::size_t size = std::numeric_limits<std::ptrdiff_t>::max();
        ::operator delete(::operator new(size));
    } else if (fault == "exception") {
        throw std::runtime_error("injected fault");
    } else if (fault == "exception-on-thread") {
        std::thread([] { throw std::logic_error("injected fault on a thread"); }).join();
    } else if (fault == "unknown-exception") {
        throw 42;
    }
    return 2;
}
