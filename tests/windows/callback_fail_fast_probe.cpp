// A host callback that throws, called from outside the host's own frames: from the stand-in
// runtime raising an engine event ("engine-event") or from the system dispatching a window
// message ("window-procedure"). The process must end through the fatal path with its one
// message. An exception that came back through the foreign frames, or one they swallowed,
// makes the probe say so and end with status 3 instead.
#include <windows.h>

#include <ole2.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "config/window_settings.h"
#include "platform/fatal_handlers.h"
#include "webview/webview2/callback_handler.h"
#include "webview/webview2/message_wait.h"
#include "webview/webview2/webview2_abi.h"
#include "webview/webview2/webview2_environment.h"
#include "window/win32/win32_window.h"

namespace {

using namespace vimlo;

// _Exit runs no destructors or exit handlers and need not flush streams, so stderr is flushed by
// hand first. Status 3 is kept for these failures; main returns 2 for bad arguments or a failed
// OleInitialize.
[[noreturn]] void probeFailed(const char* why) {
    std::fprintf(stderr, "probe: %s\n", why);
    std::fflush(stderr);
    std::_Exit(3);
}

// Turns the asynchronous creation of a controller into a blocking call by running the message loop
// until the completion handler has fired. The handler captures locals of this function by
// reference, so the function must not return normally while the handler can still be called.
ComPtr<ICoreWebView2> makeWebview(HWND parent) {
    Result<ComPtr<ICoreWebView2Environment>> environment = createEnvironment({}, WindowSettings{});
    if (!environment) {
        probeFailed("no environment");
    }
    bool completed = false;
    ComPtr<ICoreWebView2Controller> controller;
    auto done = CallbackHandler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT,
                                ICoreWebView2Controller*>::
        make(IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
             [&](HRESULT result, ICoreWebView2Controller* made) {
                 // Set before the result is looked at, so a failed creation also ends the wait.
                 // The controller then stays empty and the check after the wait reports it.
                 completed = true;
                 if (SUCCEEDED(result) && made != nullptr) {
                     controller = ComPtr<ICoreWebView2Controller>::share(made);
                 }
                 return S_OK;
             });
    // The order matters: the wait starts only if the request was accepted, since otherwise no
    // completion would be coming, and the controller is looked at only after the wait.
    if (FAILED((*environment)->CreateCoreWebView2Controller(parent, done.get())) ||
        !runMessagesUntil([&] { return completed; }) || !controller) {
        probeFailed("no controller");
    }
    ComPtr<ICoreWebView2> webview;
    if (FAILED(controller->get_CoreWebView2(webview.put())) || !webview) {
        probeFailed("no web view");
    }
    return webview;
}

void throwFromEngineEvent() {
    const HWND parent = CreateWindowExW(0, L"STATIC", L"probe", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240,
                                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    const ComPtr<ICoreWebView2> webview = makeWebview(parent);
    EventRegistrationToken token{};
    webview->add_NavigationStarting(
        CallbackHandler<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*,
                        ICoreWebView2NavigationStartingEventArgs*>::
            make(IID_ICoreWebView2NavigationStartingEventHandler,
                 [](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs*) -> HRESULT {
                     throw std::runtime_error("a handler of the engine's event failed");
                 })
                .get(),
        &token);
    // Both the Navigate call and the message loop are inside the try, so an exception leaving
    // through either one is caught. Reaching the line after the block means something in between
    // swallowed it.
    try {
        webview->Navigate(L"http://casement.localhost/");
        // The runtime starts the navigation from the message loop.
        runMessagesUntil([] { return false; });
    } catch (...) {
        probeFailed("the exception came back through the runtime's frames");
    }
    probeFailed("the handler's exception did not end the process");
}

void throwFromWindowProcedure() {
    WindowEvents events(
        "main", [](std::string_view, const nlohmann::json&, const std::optional<EventTarget>&) {});
    Win32Window::Callbacks callbacks;
    // Registered before the window exists, so a resize during creation would throw as well; that
    // is why create is inside the try block too.
    callbacks.resized = [] { throw std::runtime_error("a window procedure's callback failed"); };
    try {
        Result<std::unique_ptr<Win32Window>> made =
            Win32Window::create(WindowSettings{}, std::nullopt, events, callbacks);
        if (!made) {
            probeFailed("no window");
        }
        // The system calls the window procedure for the new size before SetWindowPos returns, so
        // no message loop is needed. SWP_NOMOVE makes it ignore the two zeros for the position;
        // only the size changes, to 300 by 200.
        SetWindowPos((*made)->handle(), nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    } catch (...) {
        probeFailed("the exception came back through the system's frames");
    }
    probeFailed("the callback's exception did not end the process");
}

} // namespace

int main(int argc, char** argv) {
    // Has to come before either mode runs, because the injected exceptions are meant to end in
    // these handlers.
    installFatalHandlers();
    if (argc != 2 || FAILED(OleInitialize(nullptr))) {
        return 2;
    }
    const std::string_view mode = argv[1];
    if (mode == "engine-event") {
        throwFromEngineEvent();
    } else if (mode == "window-procedure") {
        throwFromWindowProcedure();
    }
    // Reached for an unknown mode only, as both probe functions end the process themselves.
    return 2;
}
