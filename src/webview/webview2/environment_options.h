/*
 * Declares the settings a caller chooses for a WebView2 environment and the COM object that
 * presents them to the runtime. The caller fills EnvironmentSettings and passes it to make, which
 * moves it into a new object and returns the first options interface. The runtime gets from there
 * to the other versions through QueryInterface. Options that are not part of EnvironmentSettings
 * start from the defaults of the private fields and change only through their setters.
 */
#pragma once

#include <atomic>
#include <string>

#include "platform/win32/com_ptr.h"
#include "webview/webview2/webview2_abi.h"

namespace vimlo {

// COM interfaces have no virtual destructor; see webview2_abi.h.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// What the runtime is told when the environment is made.
struct EnvironmentSettings {
    // Handed to the runtime as one command line text; nothing here parses or checks it.
    std::wstring additionalBrowserArguments;
    std::wstring language;
    std::wstring targetCompatibleBrowserVersion;
    bool browserExtensionsEnabled = false;
    // Must be set before make, which takes the struct by value; later changes to the caller's copy
    // have no effect.
    COREWEBVIEW2_SCROLLBAR_STYLE scrollBarStyle = COREWEBVIEW2_SCROLLBAR_STYLE_DEFAULT;
};

// The options object handed to the runtime. Its getters return strings the runtime frees
// with CoTaskMemFree.
class EnvironmentOptions final : public ICoreWebView2EnvironmentOptions,
                                 public ICoreWebView2EnvironmentOptions2,
                                 public ICoreWebView2EnvironmentOptions3,
                                 public ICoreWebView2EnvironmentOptions4,
                                 public ICoreWebView2EnvironmentOptions5,
                                 public ICoreWebView2EnvironmentOptions6,
                                 public ICoreWebView2EnvironmentOptions7,
                                 public ICoreWebView2EnvironmentOptions8 {
  public:
    // The sole way to create an object, as constructor and destructor are private. The caller owns
    // the one reference it starts with.
    static ComPtr<ICoreWebView2EnvironmentOptions> make(EnvironmentSettings settings);

    // These three override the IUnknown methods of all eight bases at once, so every interface
    // shares one reference count.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) noexcept override;
    ULONG STDMETHODCALLTYPE AddRef() noexcept override;
    ULONG STDMETHODCALLTYPE Release() noexcept override;

    // String getters allocate and can return E_OUTOFMEMORY; a null value gives E_POINTER. The
    // setters copy the text, so the caller keeps its own buffer.
    HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) noexcept override;
    HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) noexcept override;
    HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) noexcept override;
    HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) noexcept override;
    HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) noexcept override;
    HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) noexcept override;
    HRESULT STDMETHODCALLTYPE
    get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) noexcept override;
    HRESULT STDMETHODCALLTYPE
    put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) noexcept override;
    HRESULT STDMETHODCALLTYPE get_ExclusiveUserDataFolderAccess(BOOL* value) noexcept override;
    HRESULT STDMETHODCALLTYPE put_ExclusiveUserDataFolderAccess(BOOL value) noexcept override;
    HRESULT STDMETHODCALLTYPE get_IsCustomCrashReportingEnabled(BOOL* value) noexcept override;
    HRESULT STDMETHODCALLTYPE put_IsCustomCrashReportingEnabled(BOOL value) noexcept override;
    // Reports an empty list: count 0 and a null array.
    HRESULT STDMETHODCALLTYPE
    GetCustomSchemeRegistrations(UINT32* count, IUnknown*** registrations) noexcept override;
    // Returns E_NOTIMPL and stores nothing, so the getter above keeps reporting an empty list.
    HRESULT STDMETHODCALLTYPE
    SetCustomSchemeRegistrations(UINT32 count, IUnknown** registrations) noexcept override;
    HRESULT STDMETHODCALLTYPE get_EnableTrackingPrevention(BOOL* value) noexcept override;
    HRESULT STDMETHODCALLTYPE put_EnableTrackingPrevention(BOOL value) noexcept override;
    HRESULT STDMETHODCALLTYPE get_AreBrowserExtensionsEnabled(BOOL* value) noexcept override;
    HRESULT STDMETHODCALLTYPE put_AreBrowserExtensionsEnabled(BOOL value) noexcept override;
    HRESULT STDMETHODCALLTYPE
    get_ChannelSearchKind(COREWEBVIEW2_CHANNEL_SEARCH_KIND* value) noexcept override;
    HRESULT STDMETHODCALLTYPE
    put_ChannelSearchKind(COREWEBVIEW2_CHANNEL_SEARCH_KIND value) noexcept override;
    HRESULT STDMETHODCALLTYPE
    get_ReleaseChannels(COREWEBVIEW2_RELEASE_CHANNELS* value) noexcept override;
    HRESULT STDMETHODCALLTYPE
    put_ReleaseChannels(COREWEBVIEW2_RELEASE_CHANNELS value) noexcept override;
    HRESULT STDMETHODCALLTYPE
    get_ScrollBarStyle(COREWEBVIEW2_SCROLLBAR_STYLE* value) noexcept override;
    HRESULT STDMETHODCALLTYPE
    put_ScrollBarStyle(COREWEBVIEW2_SCROLLBAR_STYLE value) noexcept override;

  private:
    explicit EnvironmentOptions(EnvironmentSettings settings) : settings_(std::move(settings)) {}
    // Private, so the object can be neither placed on the stack nor deleted from outside; Release
    // does the deleting.
    ~EnvironmentOptions() = default;

    // Holds the values that come from the caller; the fields after it are not reachable through
    // make.
    EnvironmentSettings settings_;
    bool singleSignOn_ = false;
    bool exclusiveUserDataFolderAccess_ = false;
    bool customCrashReporting_ = false;
    // The one switch among these fields that starts on.
    bool trackingPrevention_ = true;
    COREWEBVIEW2_CHANNEL_SEARCH_KIND channelSearchKind_ =
        COREWEBVIEW2_CHANNEL_SEARCH_KIND_MOST_STABLE;
    // The flags are a bit set naming all four channels. Combining them can yield an integer, hence
    // the cast back to the enum type.
    COREWEBVIEW2_RELEASE_CHANNELS releaseChannels_ = static_cast<COREWEBVIEW2_RELEASE_CHANNELS>(
        COREWEBVIEW2_RELEASE_CHANNELS_STABLE | COREWEBVIEW2_RELEASE_CHANNELS_BETA |
        COREWEBVIEW2_RELEASE_CHANNELS_DEV | COREWEBVIEW2_RELEASE_CHANNELS_CANARY);
    // Starts at one for the reference that make adopts; starting at zero would make the first
    // Release wrap around instead of deleting. Atomic, so counting holds up across threads.
    std::atomic<ULONG> references_{1};
};

#pragma GCC diagnostic pop

} // namespace vimlo
