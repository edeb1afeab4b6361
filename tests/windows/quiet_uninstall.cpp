// Runs the program's uninstall entry's QuietUninstallString, exactly as written, the way a
// deployment tool does, and ends with the exit status of what it started:
//   quiet_uninstall   (the status, or 255 when there is no entry or it cannot start)
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/win32/wide_text.h"

int main() {
    const wchar_t* key =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\com.zorvel.vimlo";
    wchar_t text[2048] = {};
    DWORD size = sizeof text;
    if (RegGetValueW(HKEY_CURRENT_USER, key, L"QuietUninstallString", RRF_RT_REG_SZ, nullptr, text,
                     &size) != ERROR_SUCCESS) {
        std::printf("no QuietUninstallString\n");
        return 255;
    }
    std::printf("running %s\n", vimlo::narrow(text).c_str());
    std::fflush(stdout);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, text, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::printf("could not start it: error %lu\n", GetLastError());
        return 255;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 255;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}
