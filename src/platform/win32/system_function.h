#pragma once

#include <windows.h>

namespace vimlo {

// A system function that older Windows versions lack, looked up at run time in a module
// that is already loaded or can be loaded; nullptr where the system does not have it.
template <typename Function>
Function* systemFunction(const wchar_t* moduleName, const char* functionName) {
    HMODULE module = GetModuleHandleW(moduleName);
    if (module == nullptr) {
        module = LoadLibraryW(moduleName);
    }
    if (module == nullptr) {
        return nullptr;
    }
    const FARPROC found = GetProcAddress(module, functionName);
    // Through void(*)() because GCC accepts that as the generic function pointer type.
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(found));
}

} // namespace vimlo
