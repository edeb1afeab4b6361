/*
 * Fills the caller's buffer with a single call to the system's preferred generator.
 */
#include "platform/random_bytes.h"

#include <windows.h>

#include <bcrypt.h>

namespace vimlo {

Result<void> fillRandomBytes(std::span<std::uint8_t> out) {
    const NTSTATUS status = BCryptGenRandom(nullptr, out.data(), static_cast<ULONG>(out.size()),
                                            BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    // An NTSTATUS is negative for warnings and errors, so zero and positive values count as
    // success.
    if (status < 0) {
        return Failure{"BCryptGenRandom failed with status " +
                       std::to_string(static_cast<long>(status))};
    }
    return succeeded();
}

} // namespace vimlo
