#include "platform/fail_fast.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace vimlo {

[[noreturn]] void failFast(std::string_view message) {
    std::string line(message);
    line.push_back('\n');
    // write(2) is the one output call that needs no unwinding-safe state.
    for (std::size_t written = 0; written < line.size();) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    std::abort();
}

} // namespace vimlo
