#include "platform/fail_fast.h"

#include <windows.h>

namespace vimlo {
namespace {

// FAST_FAIL_FATAL_APP_EXIT. mingw-w64 has no __fastfail; interrupt 0x29 with the code in ecx
// is what that intrinsic compiles to.
constexpr unsigned long fatalAppExit = 7;

// WriteFile on the raw handle: the C runtime's buffered streams are never flushed, since
// nothing is unwound.
void writeAll(HANDLE error, std::string_view text) {
    for (std::size_t written = 0; written < text.size();) {
        DWORD n = 0;
        const DWORD chunk = static_cast<DWORD>(text.size() - written);
        if (!WriteFile(error, text.data() + written, chunk, &n, nullptr) || n == 0) {
            return;
        }
        written += n;
    }
}

} // namespace

[[noreturn]] void failFast(std::string_view message) {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error != nullptr && error != INVALID_HANDLE_VALUE) {
        // Two writes rather than a copy with the line end: this runs when memory has run out
        // too.
        writeAll(error, message);
        writeAll(error, "\n");
    }
    asm volatile("int $0x29" : : "c"(fatalAppExit) : "memory");
    __builtin_unreachable();
}

} // namespace vimlo
