#include "window/win32/dpi_awareness.h"

#include <windows.h>

#include <mutex>

#include "platform/win32/system_function.h"

namespace vimlo {
namespace {

// PROCESS_PER_MONITOR_DPI_AWARE of shcore's PROCESS_DPI_AWARENESS.
constexpr int perMonitorProcessAwareness = 2;

using SetContextFunction = BOOL WINAPI(DPI_AWARENESS_CONTEXT);
using SetProcessAwarenessFunction = HRESULT WINAPI(int);

bool tryAwarenessContext(SetContextFunction* set, DPI_AWARENESS_CONTEXT context) {
    return set != nullptr && set(context);
}

} // namespace

void declarePerMonitorDpiAwareness() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Wine 8 refuses version 2 (error 87) and then version 1 (error 5: the process is
        // already per-monitor aware); both refusals just lead down the chain.
        auto* setContext =
            systemFunction<SetContextFunction>(L"user32.dll", "SetProcessDpiAwarenessContext");
        if (tryAwarenessContext(setContext, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) ||
            tryAwarenessContext(setContext, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE)) {
            return;
        }
        auto* setProcessAwareness =
            systemFunction<SetProcessAwarenessFunction>(L"shcore.dll", "SetProcessDpiAwareness");
        if (setProcessAwareness != nullptr &&
            SUCCEEDED(setProcessAwareness(perMonitorProcessAwareness))) {
            return;
        }
        SetProcessDPIAware();
    });
}

} // namespace vimlo
