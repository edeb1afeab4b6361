#include "platform/fail_fast.h"

#include <unistd.h>

#include <cstdlib>

namespace vimlo {
namespace {

// write(2) is the one output call that needs no unwinding-safe state.
void writeAll(std::string_view text) {
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t n = ::write(STDERR_FILENO, text.data() + written, text.size() - written);
        if (n <= 0) {
            return;
        }
        written += static_cast<std::size_t>(n);
    }
}

} // namespace

[[noreturn]] void failFast(std::string_view message) {
    // Two writes rather than a copy with the line end: this runs when memory has run out too.
    writeAll(message);
    writeAll("\n");
    std::abort();
}

} // namespace vimlo
