/*
 * Runs a callable on a new thread whose stack size the caller picks, and blocks until it has
 * ended. The thread receives a pointer to the caller's std::function rather than a copy, which
 * stays valid because the caller does not return before the wait is over.
 */
#include "platform/thread_with_stack.h"

#include <windows.h>

#include "platform/fatal_handlers.h"
#include "platform/win32/system_error.h"
#include "platform/win32/system_function.h"
#include "platform/win32/wide_text.h"

namespace vimlo {
namespace {

// The try block spans the whole function, since no exception may leave a thread's entry point.
DWORD WINAPI runWork(void* work) noexcept try {
    (*static_cast<const std::function<void()>*>(work))();
    return 0;
} catch (...) {
    failOnCaughtException();
}

// Thread names exist from Windows 10 1607 on; elsewhere the thread stays unnamed.
void nameThread(HANDLE thread, const char* name) {
    using SetDescriptionFunction = HRESULT WINAPI(HANDLE, PCWSTR);
    // Looked up once, on the first call; later calls reuse the result, null included.
    static auto* setDescription =
        systemFunction<SetDescriptionFunction>(L"kernel32.dll", "SetThreadDescription");
    if (setDescription != nullptr) {
        setDescription(thread, widen(name).c_str());
    }
}

} // namespace

Result<void> runOnThreadWithStack(std::size_t stackBytes, const char* name,
                                  const std::function<void()>& work) {
    // The flag makes `stackBytes` the reserved size; without it the value would set the initially
    // committed part.
    const HANDLE thread =
        CreateThread(nullptr, stackBytes, runWork, const_cast<std::function<void()>*>(&work),
                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread == nullptr) {
        return Failure{systemErrorMessage(GetLastError())};
    }
    // The thread is already running here and may even have finished, but the handle stays valid
    // until CloseHandle.
    nameThread(thread, name);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return succeeded();
}

} // namespace vimlo
