/*
 * Prepares what a WebView2 engine needs before a web view exists: a profile folder on disk and the
 * environment object made from it. The runtime delivers the environment later, through a
 * completion handler, so createEnvironment starts the request and then runs the thread's messages
 * until the handler has stored an outcome. Engine failures come back as text built by hresultText.
 */
#include "webview/webview2/webview2_environment.h"

#include <windows.h>

#include <cstdio>
#include <memory>

#include "config/profile_folder.h"
#include "platform/create_folder.h"
#include "platform/user_folders.h"
#include "platform/win32/system_error.h"
#include "platform/win32/wide_text.h"
#include "webview/webview2/browser_arguments.h"
#include "webview/webview2/callback_handler.h"
#include "webview/webview2/environment_options.h"
#include "webview/webview2/message_wait.h"
#include "webview/webview2/user_language.h"
#include "webview/webview2/webview2_loader.h"

namespace vimlo {
namespace {

// The runtime version the host is built against.
constexpr const wchar_t* targetBrowserVersion = L"145.0.3800.47";

} // namespace

std::string hresultText(HRESULT result) {
    // "0x", eight hex digits and the ending null take 11 of the 16 characters; E_POINTER gives
    // 0x80004003.
    char code[16];
    std::snprintf(code, sizeof(code), "0x%08lX", static_cast<unsigned long>(result));
    return std::string(code) + " " + systemErrorMessage(static_cast<unsigned long>(result));
}

Result<std::optional<std::string>> makeProfileFolder(const WindowSettings& settings,
                                                     const std::string& identifier) {
    const std::optional<std::string> folder = profileFolder(
        PathStyle::Windows, settings.dataDirectory, identifier, userFolder(UserFolder::LocalData));
    // No folder is a success holding an empty optional, so callers can tell it from a folder that
    // could not be created.
    if (!folder) {
        return std::optional<std::string>();
    }
    if (const Result<void> made = createFolder(*folder); !made) {
        return Failure{"failed to create the profile folder " + *folder + ": " + made.error()};
    }
    return folder;
}

Result<ComPtr<ICoreWebView2Environment>>
createEnvironment(const std::optional<std::string>& profileFolder, const WindowSettings& settings,
                  const std::function<bool()>& givenUp) {
    const Result<std::string> arguments = browserArguments(settings);
    if (!arguments) {
        return arguments.failure();
    }
    // Only FluentOverlay selects the overlay scroll bars; other styles fall to the engine's
    // default.
    EnvironmentSettings options{widen(*arguments), userInterfaceLanguage(), targetBrowserVersion,
                                settings.browserExtensionsEnabled,
                                settings.scrollBarStyle == ScrollBarStyle::FluentOverlay
                                    ? COREWEBVIEW2_SCROLLBAR_STYLE_FLUENT_OVERLAY
                                    : COREWEBVIEW2_SCROLLBAR_STYLE_DEFAULT};

    // Shared with the handler, which the runtime may still call after a give-up here.
    struct Waiting {
        bool completed = false;
        // Read only once `completed` is true, when the handler has replaced this placeholder.
        Result<ComPtr<ICoreWebView2Environment>> made = Failure{};
    };
    auto waiting = std::make_shared<Waiting>();
    auto handler = CallbackHandler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
                                   HRESULT, ICoreWebView2Environment*>::
        make(IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
             [waiting](HRESULT result, ICoreWebView2Environment* environment) {
                 waiting->completed = true;
                 // A success code with a null environment is reported as E_POINTER, so the text
                 // does not show a success code as the error.
                 if (FAILED(result) || environment == nullptr) {
                     waiting->made = Failure{"the engine environment could not be made: " +
                                             hresultText(FAILED(result) ? result : E_POINTER)};
                 } else {
                     // COM lends the pointer for the length of the call only, so the result must
                     // hold its own reference.
                     waiting->made = ComPtr<ICoreWebView2Environment>::share(environment);
                 }
                 return S_OK;
             });
    const std::wstring folder = widen(profileFolder.value_or(std::string()));
    const HRESULT started = Webview2Loader::instance().createEnvironment(
        nullptr, folder.c_str(), EnvironmentOptions::make(std::move(options)).get(), handler.get());
    // A request that failed to start is reported at once rather than waited for.
    if (FAILED(started)) {
        return Failure{"the engine environment could not be made: " + hresultText(started)};
    }
    // `completed` is tested first, so `givenUp` is not asked once the handler has run; an empty
    // `givenUp` leaves the wait without a way to give up.
    if (!runMessagesUntil([&] { return waiting->completed || (givenUp && givenUp()); })) {
        return Failure{"the engine environment could not be made: the message loop ended"};
    }
    // Testing `completed` rather than `givenUp` lets an environment that did arrive win over a
    // give-up.
    if (!waiting->completed) {
        return Failure{"the engine environment could not be made: the wait was given up"};
    }
    return waiting->made;
}

} // namespace vimlo
