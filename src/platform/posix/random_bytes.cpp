/*
 * Fills a buffer from the kernel's random source, looping because one call may deliver less than
 * asked.
 */
#include "platform/random_bytes.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace vimlo {

Result<void> fillRandomBytes(std::span<std::uint8_t> out) {
    std::size_t filled = 0;
    while (filled < out.size()) {
        const ssize_t got = getrandom(out.data() + filled, out.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                // A signal came before any bytes did; `filled` still stands, so the same request
                // is repeated.
                continue;
            }
            return Failure{std::strerror(errno)};
        }
        filled += static_cast<std::size_t>(got);
    }
    return succeeded();
}

} // namespace vimlo
