/*
 * Binds the WebView2 loader library at run time, so the program can start without it. The first
 * call of instance() loads the library and looks up both functions, and later calls return the
 * same object. A missing library or function leaves a null pointer, which availableRuntimeVersion
 * reports as no version.
 */
#include "webview/webview2/webview2_loader.h"

#include <objbase.h>

#include "platform/user_folders.h"
#include "platform/win32/wide_text.h"

namespace vimlo {
namespace {

constexpr const wchar_t* loaderName = L"WebView2Loader.dll";

HMODULE loadLoader() {
    if (const std::optional<std::string> folder = userFolder(UserFolder::Resources)) {
        const std::wstring beside = widen(*folder) + L"\\" + loaderName;
        if (HMODULE module = LoadLibraryW(beside.c_str())) {
            return module;
        }
    }
    return LoadLibraryW(loaderName);
}

template <typename Function> Function* lookUp(HMODULE module, const char* name) {
    if (module == nullptr) {
        return nullptr;
    }
    // Through void(*)() because GCC accepts that as the generic function pointer type.
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace

Webview2Loader::Webview2Loader() {
    const HMODULE module = loadLoader();
    getVersion_ =
        lookUp<GetVersionFunction>(module, "GetAvailableCoreWebView2BrowserVersionString");
    createEnvironment =
        lookUp<CreateEnvironmentFunction>(module, "CreateCoreWebView2EnvironmentWithOptions");
}

const Webview2Loader& Webview2Loader::instance() {
    // Built once, on first use; the library is not freed here, so the looked-up pointers stay
    // valid.
    static const Webview2Loader loader;
    return loader;
}

std::optional<std::string> Webview2Loader::availableRuntimeVersion() const {
    // Both functions are required: a runtime that could be asked but not started counts as none.
    if (getVersion_ == nullptr || createEnvironment == nullptr) {
        return std::nullopt;
    }
    LPWSTR version = nullptr;
    const HRESULT result = getVersion_(nullptr, &version);
    std::optional<std::string> found;
    if (SUCCEEDED(result) && version != nullptr) {
        found = narrow(version);
    }
    // The caller owns the returned text; freeing null does nothing, so failures need no separate
    // path.
    CoTaskMemFree(version);
    return found;
}

} // namespace vimlo
