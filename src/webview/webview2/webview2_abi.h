#pragma once

// Our own declarations of the runtime's COM interfaces, written from their published vtable
// order: only the interfaces and methods the host calls or implements. Methods the host
// never calls keep their slot as a placeholder, so every later slot stays where the runtime
// has it.
#include <windows.h>

#include <unknwn.h>

namespace vimlo {

// COM objects are destroyed through Release, never through a base pointer, and a virtual
// destructor would add a slot the runtime does not have.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

struct ICoreWebView2Environment;

enum COREWEBVIEW2_CHANNEL_SEARCH_KIND {
    COREWEBVIEW2_CHANNEL_SEARCH_KIND_MOST_STABLE = 0,
    COREWEBVIEW2_CHANNEL_SEARCH_KIND_LEAST_STABLE = 1,
};

enum COREWEBVIEW2_RELEASE_CHANNELS {
    COREWEBVIEW2_RELEASE_CHANNELS_NONE = 0x0,
    COREWEBVIEW2_RELEASE_CHANNELS_STABLE = 0x1,
    COREWEBVIEW2_RELEASE_CHANNELS_BETA = 0x2,
    COREWEBVIEW2_RELEASE_CHANNELS_DEV = 0x4,
    COREWEBVIEW2_RELEASE_CHANNELS_CANARY = 0x8,
};

enum COREWEBVIEW2_SCROLLBAR_STYLE {
    COREWEBVIEW2_SCROLLBAR_STYLE_DEFAULT = 0,
    COREWEBVIEW2_SCROLLBAR_STYLE_FLUENT_OVERLAY = 1,
};

// The interfaces are declared without a GUID attribute; their IIDs are here.
inline constexpr GUID IID_ICoreWebView2EnvironmentOptions = {
    0x2fde08a8, 0x1e9a, 0x4766, {0x8c, 0x05, 0x95, 0xa9, 0xce, 0xb9, 0xd1, 0xc5}};
inline constexpr GUID IID_ICoreWebView2EnvironmentOptions2 = {
    0xff85c98a, 0x1ba7, 0x4a6b, {0x90, 0xc8, 0x2b, 0x75, 0x2c, 0x89, 0xe9, 0xe2}};
inline constexpr GUID IID_ICoreWebView2EnvironmentOptions3 = {
    0x4a5c436e, 0xa9e3, 0x4a2e, {0x89, 0xc3, 0x91, 0x0d, 0x35, 0x13, 0xf5, 0xcc}};
inline constexpr GUID IID_ICoreWebView2EnvironmentOptions4 = {
    0xac52d13f, 0x0d38, 0x475a, {0x9d, 0xca, 0x87, 0x65, 0x80, 0xd6, 0x79, 0x3e}};
inline constexpr GUID IID_ICoreWebView2EnvironmentOptions5 = {
    0x0ae35d64, 0xc47f, 0x4464, {0x81, 0x4e, 0x25, 0x9c, 0x34, 0x5d, 0x15, 0x01}};
inline constexpr GUID IID_ICoreWebView2EnvironmentOptions6 = {
    0x57d29cc3, 0xc84f, 0x42a0, {0xb0, 0xe2, 0xef, 0xfb, 0xd5, 0xe1, 0x79, 0xde}};
inline constexpr GUID IID_ICoreWebView2EnvironmentOptions7 = {
    0xc48d539f, 0xe39f, 0x441c, {0xae, 0x68, 0x1f, 0x66, 0xe5, 0x70, 0xbd, 0xc5}};
inline constexpr GUID IID_ICoreWebView2EnvironmentOptions8 = {
    0x7c7ecf51, 0xe918, 0x5caf, {0x85, 0x3c, 0xe9, 0xa2, 0xbc, 0xc2, 0x77, 0x75}};
inline constexpr GUID IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler = {
    0x4e8a3389, 0xc9d8, 0x4bd2, {0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d}};
inline constexpr GUID IID_ICoreWebView2Environment = {
    0xb96d755e, 0x0319, 0x4e92, {0xa2, 0x96, 0x23, 0x43, 0x6f, 0x46, 0xa1, 0xfc}};

// Options objects: each version derives from IUnknown on its own, so the runtime reaches
// them only through QueryInterface.
struct ICoreWebView2EnvironmentOptions : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) = 0;
};

struct ICoreWebView2EnvironmentOptions2 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_ExclusiveUserDataFolderAccess(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ExclusiveUserDataFolderAccess(BOOL value) = 0;
};

struct ICoreWebView2EnvironmentOptions3 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_IsCustomCrashReportingEnabled(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsCustomCrashReportingEnabled(BOOL value) = 0;
};

// The registrations are interface pointers the host never makes: it has none to give.
struct ICoreWebView2EnvironmentOptions4 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetCustomSchemeRegistrations(UINT32* count,
                                                                   IUnknown*** registrations) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCustomSchemeRegistrations(UINT32 count,
                                                                   IUnknown** registrations) = 0;
};

struct ICoreWebView2EnvironmentOptions5 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_EnableTrackingPrevention(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_EnableTrackingPrevention(BOOL value) = 0;
};

struct ICoreWebView2EnvironmentOptions6 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_AreBrowserExtensionsEnabled(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AreBrowserExtensionsEnabled(BOOL value) = 0;
};

struct ICoreWebView2EnvironmentOptions7 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE
    get_ChannelSearchKind(COREWEBVIEW2_CHANNEL_SEARCH_KIND* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    put_ChannelSearchKind(COREWEBVIEW2_CHANNEL_SEARCH_KIND value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ReleaseChannels(COREWEBVIEW2_RELEASE_CHANNELS* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ReleaseChannels(COREWEBVIEW2_RELEASE_CHANNELS value) = 0;
};

struct ICoreWebView2EnvironmentOptions8 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_ScrollBarStyle(COREWEBVIEW2_SCROLLBAR_STYLE* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ScrollBarStyle(COREWEBVIEW2_SCROLLBAR_STYLE value) = 0;
};

struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode,
                                             ICoreWebView2Environment* result) = 0;
};

// Kept whole for now: the host holds the environment but calls none of its methods yet.
struct ICoreWebView2Environment : IUnknown {};

#pragma GCC diagnostic pop

} // namespace vimlo
