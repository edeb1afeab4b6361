#include "platform/fail_fast.h"

#include <windows.h>

#include <string>

namespace vimlo {
namespace {

// FAST_FAIL_FATAL_APP_EXIT. mingw-w64 has no __fastfail; interrupt 0x29 with the code in ecx
// is what that intrinsic compiles to.
constexpr unsigned long fatalAppExit = 7;

} // namespace

[[noreturn]] void failFast(std::string_view message) {
    std::string line(message);
    line.push_back('\n');
    // WriteFile on the raw handle: the C runtime's buffered streams are never flushed, since
    // nothing is unwound.
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error != nullptr && error != INVALID_HANDLE_VALUE) {
        for (std::size_t written = 0; written < line.size();) {
            DWORD n = 0;
            const DWORD chunk = static_cast<DWORD>(line.size() - written);
            if (!WriteFile(error, line.data() + written, chunk, &n, nullptr) || n == 0) {
                break;
            }
            written += n;
        }
    }
    asm volatile("int $0x29" : : "c"(fatalAppExit) : "memory");
    __builtin_unreachable();
}

} // namespace vimlo
