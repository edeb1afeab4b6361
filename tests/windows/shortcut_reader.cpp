// Reads a shortcut (.lnk) the way the shell does and prints what it points at:
//   shortcut_reader PATH.lnk   prints "target PATH", "arguments TEXT" and "icon PATH,INDEX"
#include <windows.h>

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "platform/win32/com_ptr.h"
#include "platform/win32/wide_text.h"

int main(int argc, char** argv) {
    if (argc != 2 || FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        return 2;
    }
    vimlo::ComPtr<IShellLinkW> link;
    vimlo::ComPtr<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(link.put()))) ||
        FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.put()))) ||
        FAILED(file->Load(vimlo::widen(argv[1]).c_str(), STGM_READ))) {
        std::printf("unreadable\n");
        return 1;
    }
    wchar_t text[MAX_PATH * 2] = {};
    int index = 0;
    link->GetPath(text, MAX_PATH * 2, nullptr, SLGP_RAWPATH);
    std::printf("target %s\n", vimlo::narrow(text).c_str());
    link->GetArguments(text, MAX_PATH * 2);
    std::printf("arguments %s\n", vimlo::narrow(text).c_str());
    link->GetIconLocation(text, MAX_PATH * 2, &index);
    std::printf("icon %s,%d\n", vimlo::narrow(text).c_str(), index);
    return 0;
}
