#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace vimlo {

struct ICoreWebView2EnvironmentOptions;
struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler;

// The runtime's loader library, found beside the program first and then by the system's
// search. Its functions are looked up once; they are null when the library is missing.
class Webview2Loader {
  public:
    using GetVersionFunction = HRESULT STDAPICALLTYPE(PCWSTR browserFolder, LPWSTR* version);
    using CreateEnvironmentFunction = HRESULT
    STDAPICALLTYPE(PCWSTR browserFolder, PCWSTR userDataFolder,
                   ICoreWebView2EnvironmentOptions* options,
                   ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

    static const Webview2Loader& instance();

    // The version of an available runtime, asked with no browser folder of our own; none
    // when the loader or the runtime is missing.
    std::optional<std::string> availableRuntimeVersion() const;

    CreateEnvironmentFunction* createEnvironment = nullptr;

  private:
    Webview2Loader();
    GetVersionFunction* getVersion_ = nullptr;
};

} // namespace vimlo
