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
    std::wstring additionalBrowserArguments;
    std::wstring language;
    std::wstring targetCompatibleBrowserVersion;
    bool browserExtensionsEnabled = false;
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
    static ComPtr<ICoreWebView2EnvironmentOptions> make(EnvironmentSettings settings);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override;
    HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) override;
    HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override;
    HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) override;
    HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override;
    HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) override;
    HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override;
    HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) override;
    HRESULT STDMETHODCALLTYPE get_ExclusiveUserDataFolderAccess(BOOL* value) override;
    HRESULT STDMETHODCALLTYPE put_ExclusiveUserDataFolderAccess(BOOL value) override;
    HRESULT STDMETHODCALLTYPE get_IsCustomCrashReportingEnabled(BOOL* value) override;
    HRESULT STDMETHODCALLTYPE put_IsCustomCrashReportingEnabled(BOOL value) override;
    HRESULT STDMETHODCALLTYPE GetCustomSchemeRegistrations(UINT32* count,
                                                           IUnknown*** registrations) override;
    HRESULT STDMETHODCALLTYPE SetCustomSchemeRegistrations(UINT32 count,
                                                           IUnknown** registrations) override;
    HRESULT STDMETHODCALLTYPE get_EnableTrackingPrevention(BOOL* value) override;
    HRESULT STDMETHODCALLTYPE put_EnableTrackingPrevention(BOOL value) override;
    HRESULT STDMETHODCALLTYPE get_AreBrowserExtensionsEnabled(BOOL* value) override;
    HRESULT STDMETHODCALLTYPE put_AreBrowserExtensionsEnabled(BOOL value) override;
    HRESULT STDMETHODCALLTYPE
    get_ChannelSearchKind(COREWEBVIEW2_CHANNEL_SEARCH_KIND* value) override;
    HRESULT STDMETHODCALLTYPE
    put_ChannelSearchKind(COREWEBVIEW2_CHANNEL_SEARCH_KIND value) override;
    HRESULT STDMETHODCALLTYPE get_ReleaseChannels(COREWEBVIEW2_RELEASE_CHANNELS* value) override;
    HRESULT STDMETHODCALLTYPE put_ReleaseChannels(COREWEBVIEW2_RELEASE_CHANNELS value) override;
    HRESULT STDMETHODCALLTYPE get_ScrollBarStyle(COREWEBVIEW2_SCROLLBAR_STYLE* value) override;
    HRESULT STDMETHODCALLTYPE put_ScrollBarStyle(COREWEBVIEW2_SCROLLBAR_STYLE value) override;

  private:
    explicit EnvironmentOptions(EnvironmentSettings settings) : settings_(std::move(settings)) {}
    ~EnvironmentOptions() = default;

    EnvironmentSettings settings_;
    bool singleSignOn_ = false;
    bool exclusiveUserDataFolderAccess_ = false;
    bool customCrashReporting_ = false;
    bool trackingPrevention_ = true;
    COREWEBVIEW2_CHANNEL_SEARCH_KIND channelSearchKind_ =
        COREWEBVIEW2_CHANNEL_SEARCH_KIND_MOST_STABLE;
    COREWEBVIEW2_RELEASE_CHANNELS releaseChannels_ = static_cast<COREWEBVIEW2_RELEASE_CHANNELS>(
        COREWEBVIEW2_RELEASE_CHANNELS_STABLE | COREWEBVIEW2_RELEASE_CHANNELS_BETA |
        COREWEBVIEW2_RELEASE_CHANNELS_DEV | COREWEBVIEW2_RELEASE_CHANNELS_CANARY);
    std::atomic<ULONG> references_{1};
};

#pragma GCC diagnostic pop

} // namespace vimlo
