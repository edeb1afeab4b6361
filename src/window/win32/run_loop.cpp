#include "window/win32/run_loop.h"

namespace vimlo {

int runMessageLoop(const MessageFilter& filter) {
    MSG message{};
    BOOL received = 0;
    while ((received = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        if (filter && filter(message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // -1 is a failure of GetMessageW itself, which only an invalid window filter causes.
    return received == 0 ? static_cast<int>(message.wParam) : 1;
}

} // namespace vimlo
