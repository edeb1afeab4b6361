/*
 * Plays the WebView2 environment, from which the host gets its controllers, controller options and
 * web resource responses. Both ways of creating a controller lead to completeController, which
 * posts a task to the UI thread and reports the outcome through the host's handler. Each
 * environment remembers the number of the browser process it was made under; once that process has
 * ended, it refuses to make controllers. The process number and the list of living environments
 * are shared by all of them.
 */
#include "environment.h"

#include <vector>

#include "controller.h"
#include "event_args.h"
#include "held_completions.h"
#include "settings.h"
#include "ui_thread.h"
#include "web_resource.h"
#include "webview.h"

namespace vimlo::stand_in {
namespace {

// Counts the browser processes: an environment works only with the one it started.
int browserProcesses = 0;
// Every environment alive: each hears its browser process's exit.
std::vector<Environment*> environments;

} // namespace

Environment::Environment(std::string userDataFolder)
    : ComObject("Environment", vtable(), offeredVersions("environment", environmentChain)),
      userDataFolder_(std::move(userDataFolder)), browserProcess_(browserProcesses) {
    environments.push_back(this);
}

Environment::~Environment() {
    std::erase(environments, this);
}

void Environment::browserProcessEnded() {
    // The loop walks a copy because handlers can create or release environments, which changes the
    // list.
    for (Environment* environment : std::vector(environments)) {
        // Environments of an earlier process are skipped, as they have had their event. One made
        // under process 0 hears the first exit; the counter then becomes 1, and the second exit
        // reaches those made under 1.
        if (environment->browserProcess_ == browserProcesses) {
            record("BrowserProcessExited raised");
            auto* args = new BrowserProcessExitedArgs();
            environment->browserProcessExited_.raise(environment->face(), args->face());
            args->release();
        }
    }
    ++browserProcesses;
}

void Environment::completeController(HWND parent, bool inPrivate, void* handler) {
    // The task captures a bare this, so the environment holds a reference on itself until the
    // task's last line. The handler is wrapped in a HostObject for the same reason: the host may
    // release it as soon as its call returns.
    addRef();
    postToUi([this, parent, inPrivate, completion = HostObject(handler)] {
        // The conditions are tested when the task runs, not when the host calls, so a process that
        // ended or a parent destroyed in between is noticed.
        if (browserProcess_ != browserProcesses) {
            record("controller refused: the environment's browser process has ended");
            // Slot 3 is the handler's Invoke. The cast matters because call derives the function's
            // signature from its arguments, and a plain nullptr would have a type of its own
            // instead of a pointer's.
            completion.call(3, HRESULT_FROM_WIN32(ERROR_INVALID_STATE),
                            static_cast<void*>(nullptr));
        } else if (environmentValue(L"VIMLO_STAND_IN_RUNTIME") == L"refuse-controller") {
            record("controller refused: E_ABORT");
            completion.call(3, E_ABORT, static_cast<void*>(nullptr));
        } else if (takeHold("controller")) {
            // A held creation does not call the handler here; the completion is passed on along
            // with the parent window.
            abortWhenParentGoes(parent, completion);
        } else if (!IsWindow(parent)) {
            record("controller refused: the parent window is gone");
            completion.call(3, HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE),
                            static_cast<void*>(nullptr));
        } else {
            auto* webview = new WebView(this, userDataFolder_ + "\\EBWebView\\Default", inPrivate);
            auto* controller = new Controller(parent, webview);
            // The controller took its own reference in its constructor, so the one from creation
            // can go.
            webview->release();
            record("controller made");
            completion.call(3, S_OK, controller->face());
            // A host that wants to keep the controller must have added a reference inside its
            // handler; otherwise this release destroys it.
            controller->release();
        }
        release();
    });
}

// Picks the list by the vtable slot of the add method, which the remove method passes too; slot 16
// takes the default.
EventList& Environment::event(std::size_t addSlot) {
    switch (addSlot) {
    case 6:
        return newBrowserVersionAvailable_;
    case 12:
        return browserProcessExited_;
    default:
        return processInfosChanged_;
    }
}

HRESULT STDMETHODCALLTYPE Environment::createController(void* face, HWND parent, void* handler) {
    record("CreateCoreWebView2Controller parent=" + describeWindow(parent));
    if (handler == nullptr) {
        return E_POINTER;
    }
    // Success here means that the request was accepted; whether a controller was made is told to
    // the handler later.
    self<Environment>(face)->completeController(parent, false, handler);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Environment::createResponse(void*, void* content, int status,
                                                      LPCWSTR reason, LPCWSTR headers,
                                                      void** response) {
    if (!onUiThread()) {
        return refuseWrongThread("CreateWebResourceResponse");
    }
    // The response goes out with its first reference, which the host then owns. A null reason or
    // header text is stored as an empty string.
    record("CreateWebResourceResponse status=" + std::to_string(status) +
           (content == nullptr ? " no-content" : " content"));
    *response = (new ResourceResponse(content, status, reason == nullptr ? "" : utf8(reason),
                                      headers == nullptr ? "" : utf8(headers)))
                    ->transfer();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Environment::getBrowserVersionString(void*, LPWSTR* version) {
    *version = taskMemoryCopy(L"145.0.3800.47");
    return S_OK;
}

template <std::size_t AddSlot>
HRESULT STDMETHODCALLTYPE Environment::addHandler(void* face, void* handler, INT64* token) {
    return self<Environment>(face)->event(AddSlot).add(handler, token);
}

template <std::size_t AddSlot>
HRESULT STDMETHODCALLTYPE Environment::removeHandler(void* face, INT64 token) {
    return self<Environment>(face)->event(AddSlot).remove(token);
}

HRESULT STDMETHODCALLTYPE Environment::getUserDataFolder(void* face, LPWSTR* folder) {
    *folder = taskMemoryCopy(wide(self<Environment>(face)->userDataFolder_));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Environment::createControllerOptions(void*, void** options) {
    record("CreateCoreWebView2ControllerOptions");
    *options = (new ControllerOptions())->transfer();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Environment::createControllerWithOptions(void* face, HWND parent,
                                                                   void* options, void* handler) {
    // This test must come before the cast below, which would read a foreign pointer as one of our
    // faces.
    if (options == nullptr || !ControllerOptions::madeHere(options)) {
        record("CreateCoreWebView2ControllerWithOptions refused: options not made here");
        return E_INVALIDARG;
    }
    const auto* given = self<ControllerOptions>(options);
    record("CreateCoreWebView2ControllerWithOptions parent=" + describeWindow(parent) + " " +
           given->describe());
    if (handler == nullptr) {
        return E_POINTER;
    }
    // The private flag is copied into the request, so the host may release the options once this
    // call returns.
    self<Environment>(face)->completeController(parent, given->inPrivate(), handler);
    return S_OK;
}

const Slot* Environment::vtable() {
    // Slots not set here, namely 8 to 11, 14, 18, 19 and 22, keep the default that logs an
    // unexpected call and returns E_NOTIMPL.
    static const auto table = Vtable<Environment, 23>()
                                  .set(3, &createController)
                                  .set(4, &createResponse)
                                  .set(5, &getBrowserVersionString)
                                  .set(6, &addHandler<6>)
                                  .set(7, &removeHandler<6>)
                                  .set(12, &addHandler<12>)
                                  .set(13, &removeHandler<12>)
                                  .set(15, &getUserDataFolder)
                                  .set(16, &addHandler<16>)
                                  .set(17, &removeHandler<16>)
                                  .set(20, &createControllerOptions)
                                  .set(21, &createControllerWithOptions);
    return table.slots();
}

} // namespace vimlo::stand_in
