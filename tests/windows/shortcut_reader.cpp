// Reads a shortcut (.lnk) the way the shell does and prints what it points at:
//   shortcut_reader PATH.lnk   prints "target PATH", "arguments TEXT", "icon PATH,INDEX",
//                              "description TEXT" and "app-user-model-id ID" (empty when the
//                              shortcut has none)
#include <windows.h>

#include <objbase.h>
#include <objidl.h>
#include <propsys.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "platform/win32/com_ptr.h"
#include "platform/win32/wide_text.h"

namespace {

// System.AppUserModel.ID, the key under which a shortcut holds its AppUserModelID.
const PROPERTYKEY appUserModelIdKey = {
    {0x9F4C2855, 0x9F79, 0x4B39, {0xA8, 0xD0, 0xE1, 0xD4, 0x2D, 0xE1, 0xD5, 0xF3}}, 5};

} // namespace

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
    link->GetDescription(text, MAX_PATH * 2);
    std::printf("description %s\n", vimlo::narrow(text).c_str());

    std::string id;
    vimlo::ComPtr<IPropertyStore> properties;
    PROPVARIANT value;
    PropVariantInit(&value);
    if (SUCCEEDED(
            link->QueryInterface(IID_IPropertyStore, reinterpret_cast<void**>(properties.put()))) &&
        SUCCEEDED(properties->GetValue(appUserModelIdKey, &value)) && value.vt == VT_LPWSTR) {
        id = vimlo::narrow(value.pwszVal);
    }
    PropVariantClear(&value);
    std::printf("app-user-model-id %s\n", id.c_str());
    return 0;
}
