#include "webview/webview2/missing_runtime_dialog.h"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include "platform/win32/system_function.h"
#include "platform/win32/wide_text.h"

namespace vimlo {
namespace {

using TaskDialogIndirectFunction = HRESULT WINAPI(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

HRESULT CALLBACK onDialogNotification(HWND, UINT notification, WPARAM, LPARAM lParam,
                                      LONG_PTR) noexcept {
    if (notification == TDN_HYPERLINK_CLICKED) {
        // No verb: the default one of the address's handler, which need not be "open".
        ShellExecuteW(nullptr, nullptr, reinterpret_cast<const wchar_t*>(lParam), nullptr, nullptr,
                      SW_SHOWNORMAL);
    }
    // S_OK for every notification; for the link click it also keeps the dialog open.
    return S_OK;
}

} // namespace

std::wstring missingRuntimeText() {
    const std::wstring url = widen(webviewRuntimeDownloadUrl);
    return L"Could not find the WebView2 Runtime.\n\n"
           L"Make sure it is installed or download it from <A href=\"" +
           url + L"\">" + url +
           L"</A>\n\n"
           L"You may have it installed on another user account, but it is not available for "
           L"this one.\n";
}

bool showMissingRuntimeDialog() {
    // The task dialog lives only in version 6 of the common controls, which the program's
    // manifest asks for; without it there is nothing to show.
    auto* taskDialogIndirect =
        systemFunction<TaskDialogIndirectFunction>(L"comctl32.dll", "TaskDialogIndirect");
    if (taskDialogIndirect == nullptr) {
        return false;
    }
    const std::wstring text = missingRuntimeText();
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hwndParent = nullptr;
    config.dwFlags = TDF_ENABLE_HYPERLINKS | TDF_ALLOW_DIALOG_CANCELLATION;
    config.dwCommonButtons = TDCBF_OK_BUTTON;
    config.pszWindowTitle = L"Error";
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = text.c_str();
    config.pfCallback = onDialogNotification;
    return SUCCEEDED(taskDialogIndirect(&config, nullptr, nullptr, nullptr));
}

} // namespace vimlo
