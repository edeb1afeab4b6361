/*
 * Implements the options object the WebView2 runtime queries while it creates an environment. The
 * runtime reaches each options version through QueryInterface and reads values through the
 * getters, which answer from the settings given to make or from the defaults of the fields.
 * Strings go out as fresh CoTaskMem copies, and plain values are copied through the caller's
 * pointer. The setters write the same fields, so a later getter returns what was put. The
 * reference count decides the object's lifetime, and the last Release deletes it.
 */
#include "webview/webview2/environment_options.h"

#include <objbase.h>

#include <cstring>

namespace vimlo {
namespace {

// Gives the caller a copy of its own, so freeing it does not touch the held string. An empty text
// still yields an allocated, terminated string rather than null.
HRESULT copyOut(const std::wstring& text, LPWSTR* value) {
    if (value == nullptr) {
        return E_POINTER;
    }
    // Bytes, not characters, with one more for the terminator: a text of 2 characters needs 3 *
    // sizeof(wchar_t), which is 6 bytes on Windows.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    *value = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (*value == nullptr) {
        return E_OUTOFMEMORY;
    }
    std::memcpy(*value, text.c_str(), bytes);
    return S_OK;
}

// Null counts as the empty string, since building a std::wstring from a null pointer is undefined.
HRESULT copyIn(LPCWSTR text, std::wstring& value) {
    value = text == nullptr ? std::wstring() : std::wstring(text);
    return S_OK;
}

// Both parameters deduce Value, so a held bool read through a BOOL pointer needs readOut<BOOL>
// spelled out; the bool then converts to 1 or 0.
template <typename Value> HRESULT readOut(Value held, Value* value) {
    if (value == nullptr) {
        return E_POINTER;
    }
    *value = held;
    return S_OK;
}

} // namespace

// The new object already counts one reference, which the returned pointer adopts without adding
// another.
ComPtr<ICoreWebView2EnvironmentOptions> EnvironmentOptions::make(EnvironmentSettings settings) {
    return ComPtr<ICoreWebView2EnvironmentOptions>::adopt(
        new EnvironmentOptions(std::move(settings)));
}

// Each interface is a separate base with its own vtable pointer, so the cast must match the
// requested id. On an unknown id the caller's pointer is left null.
HRESULT STDMETHODCALLTYPE EnvironmentOptions::QueryInterface(REFIID iid, void** object) noexcept {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    // IUnknown is reachable through all eight bases, so one fixed base answers for it. COM
    // compares IUnknown pointers to tell objects apart and needs the same address each time.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ICoreWebView2EnvironmentOptions)) {
        *object = static_cast<ICoreWebView2EnvironmentOptions*>(this);
    } else if (IsEqualIID(iid, IID_ICoreWebView2EnvironmentOptions2)) {
        *object = static_cast<ICoreWebView2EnvironmentOptions2*>(this);
    } else if (IsEqualIID(iid, IID_ICoreWebView2EnvironmentOptions3)) {
        *object = static_cast<ICoreWebView2EnvironmentOptions3*>(this);
    } else if (IsEqualIID(iid, IID_ICoreWebView2EnvironmentOptions4)) {
        *object = static_cast<ICoreWebView2EnvironmentOptions4*>(this);
    } else if (IsEqualIID(iid, IID_ICoreWebView2EnvironmentOptions5)) {
        *object = static_cast<ICoreWebView2EnvironmentOptions5*>(this);
    } else if (IsEqualIID(iid, IID_ICoreWebView2EnvironmentOptions6)) {
        *object = static_cast<ICoreWebView2EnvironmentOptions6*>(this);
    } else if (IsEqualIID(iid, IID_ICoreWebView2EnvironmentOptions7)) {
        *object = static_cast<ICoreWebView2EnvironmentOptions7*>(this);
    } else if (IsEqualIID(iid, IID_ICoreWebView2EnvironmentOptions8)) {
        *object = static_cast<ICoreWebView2EnvironmentOptions8*>(this);
    } else {
        return E_NOINTERFACE;
    }
    // The pointer handed out carries its own reference, which the caller must release.
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE EnvironmentOptions::AddRef() noexcept {
    return ++references_;
}

ULONG STDMETHODCALLTYPE EnvironmentOptions::Release() noexcept {
    // Kept in a local because the object, counter included, is gone after the delete. The atomic
    // decrement lets just one caller see zero.
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT STDMETHODCALLTYPE
EnvironmentOptions::get_AdditionalBrowserArguments(LPWSTR* value) noexcept {
    return copyOut(settings_.additionalBrowserArguments, value);
}
HRESULT STDMETHODCALLTYPE
EnvironmentOptions::put_AdditionalBrowserArguments(LPCWSTR value) noexcept {
    return copyIn(value, settings_.additionalBrowserArguments);
}
HRESULT STDMETHODCALLTYPE EnvironmentOptions::get_Language(LPWSTR* value) noexcept {
    return copyOut(settings_.language, value);
}
HRESULT STDMETHODCALLTYPE EnvironmentOptions::put_Language(LPCWSTR value) noexcept {
    return copyIn(value, settings_.language);
}
HRESULT STDMETHODCALLTYPE
EnvironmentOptions::get_TargetCompatibleBrowserVersion(LPWSTR* value) noexcept {
    return copyOut(settings_.targetCompatibleBrowserVersion, value);
}
HRESULT STDMETHODCALLTYPE
EnvironmentOptions::put_TargetCompatibleBrowserVersion(LPCWSTR value) noexcept {
    return copyIn(value, settings_.targetCompatibleBrowserVersion);
}
HRESULT STDMETHODCALLTYPE
EnvironmentOptions::get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) noexcept {
    return readOut<BOOL>(singleSignOn_, allow);
}
HRESULT STDMETHODCALLTYPE
EnvironmentOptions::put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) noexcept {
    // Any nonzero BOOL counts as true, so a value put as 2 reads back as 1.
    singleSignOn_ = allow != FALSE;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE
EnvironmentOptions::get_ExclusiveUserDataFolderAccess(BOOL* value) noexcept {
    return readOut<BOOL>(exclusiveUserDataFolderAccess_, value);
}
HRESULT STDMETHODCALLTYPE
EnvironmentOptions::put_ExclusiveUserDataFolderAccess(BOOL value) noexcept {
    exclusiveUserDataFolderAccess_ = value != FALSE;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE
EnvironmentOptions::get_IsCustomCrashReportingEnabled(BOOL* value) noexcept {
    return readOut<BOOL>(customCrashReporting_, value);
}
HRESULT STDMETHODCALLTYPE
EnvironmentOptions::put_IsCustomCrashReportingEnabled(BOOL value) noexcept {
    customCrashReporting_ = value != FALSE;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE EnvironmentOptions::GetCustomSchemeRegistrations(
    UINT32* count, IUnknown*** registrations) noexcept {
    // Both pointers are checked before either is written, so a failed call changes neither.
    if (count == nullptr || registrations == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *registrations = nullptr;
    // Success with a count of zero and a null array means no registrations, and leaves the caller
    // nothing to free.
    return S_OK;
}
// The host registers no custom schemes: its schemes are routes under http.
HRESULT STDMETHODCALLTYPE EnvironmentOptions::SetCustomSchemeRegistrations(UINT32,
                                                                           IUnknown**) noexcept {
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE EnvironmentOptions::get_EnableTrackingPrevention(BOOL* value) noexcept {
    return readOut<BOOL>(trackingPrevention_, value);
}
HRESULT STDMETHODCALLTYPE EnvironmentOptions::put_EnableTrackingPrevention(BOOL value) noexcept {
    trackingPrevention_ = value != FALSE;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE
EnvironmentOptions::get_AreBrowserExtensionsEnabled(BOOL* value) noexcept {
    // Unlike the other switches, this one lives in settings_, so its first value comes from the
    // caller of make.
    return readOut<BOOL>(settings_.browserExtensionsEnabled, value);
}
HRESULT STDMETHODCALLTYPE EnvironmentOptions::put_AreBrowserExtensionsEnabled(BOOL value) noexcept {
    settings_.browserExtensionsEnabled = value != FALSE;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE
EnvironmentOptions::get_ChannelSearchKind(COREWEBVIEW2_CHANNEL_SEARCH_KIND* value) noexcept {
    // Held value and target have the same enum type here, so no template argument is needed.
    return readOut(channelSearchKind_, value);
}
HRESULT STDMETHODCALLTYPE
EnvironmentOptions::put_ChannelSearchKind(COREWEBVIEW2_CHANNEL_SEARCH_KIND value) noexcept {
    // Stored without a range check, as are the release channels and the scroll bar style below.
    channelSearchKind_ = value;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE
EnvironmentOptions::get_ReleaseChannels(COREWEBVIEW2_RELEASE_CHANNELS* value) noexcept {
    return readOut(releaseChannels_, value);
}
HRESULT STDMETHODCALLTYPE
EnvironmentOptions::put_ReleaseChannels(COREWEBVIEW2_RELEASE_CHANNELS value) noexcept {
    releaseChannels_ = value;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE
EnvironmentOptions::get_ScrollBarStyle(COREWEBVIEW2_SCROLLBAR_STYLE* value) noexcept {
    return readOut(settings_.scrollBarStyle, value);
}
HRESULT STDMETHODCALLTYPE
EnvironmentOptions::put_ScrollBarStyle(COREWEBVIEW2_SCROLLBAR_STYLE value) noexcept {
    settings_.scrollBarStyle = value;
    return S_OK;
}

} // namespace vimlo
