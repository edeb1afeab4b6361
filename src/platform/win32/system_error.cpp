/*
 * Builds readable UTF-8 text for a Win32 error code from the system's own message table.
 */
#include "platform/win32/system_error.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace vimlo {

std::string systemErrorMessage(unsigned long code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // When the lookup fails, `text` stays null and `length` is 0, so only the suffix is returned.
    std::wstring message(text != nullptr ? text : L"", length);
    LocalFree(text);
    // Cuts the message's own ending so that the ". " added below is not doubled: "Access is
    // denied.\r\n" ends up as "Access is denied. (error 5)".
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L' ' || message.back() == L'.')) {
        message.pop_back();
    }
    const std::string suffix = "(error " + std::to_string(code) + ")";
    return message.empty() ? suffix : narrow(message) + ". " + suffix;
}

} // namespace vimlo
