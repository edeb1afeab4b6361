/*
 * Implements the argument objects that event handlers receive, as COM objects with hand-filled
 * function tables. Each constructor hands its class's table to ComObject; a host call then lands
 * in a static method with the interface pointer as `face`, which self turns back into the object
 * where its state is needed. Getters report fixed answers, constructor values or what the host has
 * set, and the host's own answers stay in the object. NewWindowArgs adds a protocol: it settles
 * its outcome only after handlersReturned has been called and the last open deferral has
 * completed.
 */
#include "event_args.h"

#include <cstdio>

#include "web_resource.h"

namespace vimlo::stand_in {
namespace {

// The text as a JSON string literal, as the engine reports a posted string.
std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the test for
        // less than 0x20; the cast keeps it from being escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            // An escape is six characters and a terminating null, seven bytes in all.
            char code[8];
            std::snprintf(code, sizeof(code), "\\u%04x", byte);
            out += code;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace

PlainArgs::PlainArgs() : ComObject("PlainArgs", vtable(), plainArgsChain) {}

const Slot* PlainArgs::vtable() {
    // Slots 0 to 2 of a COM table belong to IUnknown, so three slots leave no method of its own.
    // The table is static because the returned pointer must outlive this call; it is built on
    // first use and shared by all instances, as in the other vtable methods here.
    static const auto table = Vtable<PlainArgs, 3>();
    return table.slots();
}

NavigationStartingArgs::NavigationStartingArgs(std::string uri, UINT64 navigationId)
    : ComObject("NavigationStartingArgs", vtable(), navigationStartingArgsChain),
      uri_(std::move(uri)), navigationId_(navigationId) {}

// The host gets its own copy in task memory, which by WebView2's convention it frees with
// CoTaskMemFree; a pointer into uri_ could not be freed that way.
HRESULT STDMETHODCALLTYPE NavigationStartingArgs::getUri(void* face, LPWSTR* uri) {
    *uri = taskMemoryCopy(wide(self<NavigationStartingArgs>(face)->uri_));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE NavigationStartingArgs::getIsUserInitiated(void*, BOOL* value) {
    *value = FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE NavigationStartingArgs::getIsRedirected(void*, BOOL* value) {
    *value = FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE NavigationStartingArgs::getCancel(void* face, BOOL* cancel) {
    *cancel = self<NavigationStartingArgs>(face)->cancel_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE NavigationStartingArgs::putCancel(void* face, BOOL cancel) {
    // The log shows the BOOL as the host passed it, while the field keeps only zero or nonzero: -1
    // is logged as -1 but getCancel then returns 1.
    record("NavigationStarting put_Cancel " + std::to_string(cancel));
    self<NavigationStartingArgs>(face)->cancel_ = cancel != FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE NavigationStartingArgs::getNavigationId(void* face, UINT64* id) {
    *id = self<NavigationStartingArgs>(face)->navigationId_;
    return S_OK;
}

const Slot* NavigationStartingArgs::vtable() {
    // Each number is the method's index in the interface's table, where the first one after
    // IUnknown's is 3. It must match WebView2's declaration order, or a host call would reach a
    // method with another signature. Slot 6 gets no method here.
    static const auto table = Vtable<NavigationStartingArgs, 10>()
                                  .set(3, &getUri)
                                  .set(4, &getIsUserInitiated)
                                  .set(5, &getIsRedirected)
                                  .set(7, &getCancel)
                                  .set(8, &putCancel)
                                  .set(9, &getNavigationId);
    return table.slots();
}

ContentLoadingArgs::ContentLoadingArgs(UINT64 navigationId)
    : ComObject("ContentLoadingArgs", vtable(), contentLoadingArgsChain),
      navigationId_(navigationId) {}

HRESULT STDMETHODCALLTYPE ContentLoadingArgs::getIsErrorPage(void*, BOOL* value) {
    *value = FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ContentLoadingArgs::getNavigationId(void* face, UINT64* id) {
    *id = self<ContentLoadingArgs>(face)->navigationId_;
    return S_OK;
}

const Slot* ContentLoadingArgs::vtable() {
    static const auto table =
        Vtable<ContentLoadingArgs, 5>().set(3, &getIsErrorPage).set(4, &getNavigationId);
    return table.slots();
}

ProcessFailedArgs::ProcessFailedArgs(int kind)
    : ComObject("ProcessFailedArgs", vtable(), processFailedArgsChain), kind_(kind) {}

HRESULT STDMETHODCALLTYPE ProcessFailedArgs::getProcessFailedKind(void* face, int* kind) {
    *kind = self<ProcessFailedArgs>(face)->kind_;
    return S_OK;
}

const Slot* ProcessFailedArgs::vtable() {
    static const auto table = Vtable<ProcessFailedArgs, 4>().set(3, &getProcessFailedKind);
    return table.slots();
}

BrowserProcessExitedArgs::BrowserProcessExitedArgs()
    : ComObject("BrowserProcessExitedArgs", vtable(), {}) {}

HRESULT STDMETHODCALLTYPE BrowserProcessExitedArgs::getExitKind(void*, int* kind) {
    // WebView2's exit kind for a process that failed; 0 would report a normal exit.
    constexpr int failed = 1;
    *kind = failed;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserProcessExitedArgs::getProcessId(void*, UINT32* id) {
    *id = 0;
    return S_OK;
}

const Slot* BrowserProcessExitedArgs::vtable() {
    static const auto table =
        Vtable<BrowserProcessExitedArgs, 5>().set(3, &getExitKind).set(4, &getProcessId);
    return table.slots();
}

NavigationCompletedArgs::NavigationCompletedArgs(UINT64 navigationId, bool success, int status,
                                                 int httpStatus)
    : ComObject("NavigationCompletedArgs", vtable(), navigationCompletedArgsChain),
      navigationId_(navigationId), success_(success), status_(status), httpStatus_(httpStatus) {}

// Success and error status are stored separately and neither is derived from the other, so whoever
// builds the object must pass a pair that agrees.
HRESULT STDMETHODCALLTYPE NavigationCompletedArgs::getIsSuccess(void* face, BOOL* value) {
    *value = self<NavigationCompletedArgs>(face)->success_ ? TRUE : FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE NavigationCompletedArgs::getWebErrorStatus(void* face, int* status) {
    *status = self<NavigationCompletedArgs>(face)->status_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE NavigationCompletedArgs::getNavigationId(void* face, UINT64* id) {
    *id = self<NavigationCompletedArgs>(face)->navigationId_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE NavigationCompletedArgs::getHttpStatusCode(void* face, int* status) {
    *status = self<NavigationCompletedArgs>(face)->httpStatus_;
    return S_OK;
}

const Slot* NavigationCompletedArgs::vtable() {
    static const auto table = Vtable<NavigationCompletedArgs, 7>()
                                  .set(3, &getIsSuccess)
                                  .set(4, &getWebErrorStatus)
                                  .set(5, &getNavigationId)
                                  .set(6, &getHttpStatusCode);
    return table.slots();
}

MessageArgs::MessageArgs(std::string source, std::string text)
    : ComObject("MessageArgs", vtable(), messageArgsChain), source_(std::move(source)),
      text_(std::move(text)) {}

HRESULT STDMETHODCALLTYPE MessageArgs::getSource(void* face, LPWSTR* source) {
    *source = taskMemoryCopy(wide(self<MessageArgs>(face)->source_));
    return S_OK;
}

// For the posted text hi this returns the JSON form "hi" with its quotes, while
// tryGetWebMessageAsString returns the bare hi.
HRESULT STDMETHODCALLTYPE MessageArgs::getWebMessageAsJson(void* face, LPWSTR* json) {
    *json = taskMemoryCopy(wide(jsonString(self<MessageArgs>(face)->text_)));
    return S_OK;
}

// Succeeds for every message, because text_ is always a string and no other JSON value can be
// held.
HRESULT STDMETHODCALLTYPE MessageArgs::tryGetWebMessageAsString(void* face, LPWSTR* text) {
    *text = taskMemoryCopy(wide(self<MessageArgs>(face)->text_));
    return S_OK;
}

const Slot* MessageArgs::vtable() {
    static const auto table = Vtable<MessageArgs, 6>()
                                  .set(3, &getSource)
                                  .set(4, &getWebMessageAsJson)
                                  .set(5, &tryGetWebMessageAsString);
    return table.slots();
}

NewWindowArgs::NewWindowArgs(std::string uri, bool userInitiated)
    : ComObject("NewWindowArgs", vtable(), newWindowArgsChain), uri_(std::move(uri)),
      userInitiated_(userInitiated) {}

NewWindowArgs::~NewWindowArgs() = default;

void NewWindowArgs::handlersReturned() {
    // Without this call no decision is ever recorded, even if no handler took a deferral.
    handlersReturned_ = true;
    decideWhenReady();
}

void NewWindowArgs::decideWhenReady() {
    // A deferral completed inside a handler brings the count back to 0 while other handlers may
    // still run and change the answer, so the flag holds the decision back. If one is still open
    // when the handlers return, the count is 1 and the decision waits for deferralCompleted.
    if (!handlersReturned_ || openDeferrals_ > 0 || decided_) {
        return;
    }
    // Keeps a deferral that is taken and completed after the decision from recording a second one.
    decided_ = true;
    // Only handled=1 with no web view given ends in no window; handled=0, or a given web view,
    // ends in one. The values are read at this moment, so later put calls do not change the
    // recorded outcome.
    record("new window decided handled=" + std::to_string(handled_) +
           " new-window=" + (newWindow_ ? "given" : "none") + " " +
           (handled_ && !newWindow_ ? "-> no window opens" : "-> the engine opens a window"));
}

HRESULT STDMETHODCALLTYPE NewWindowArgs::getUri(void* face, LPWSTR* uri) {
    *uri = taskMemoryCopy(wide(self<NewWindowArgs>(face)->uri_));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE NewWindowArgs::putNewWindow(void* face, void* webview) {
    record(std::string("NewWindowRequested put_NewWindow ") + (webview ? "a web view" : "null"));
    self<NewWindowArgs>(face)->newWindow_ = HostObject(webview);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE NewWindowArgs::getNewWindow(void* face, void** webview) {
    const HostObject& given = self<NewWindowArgs>(face)->newWindow_;
    *webview = given.get();
    // COM returns an interface pointer with a reference that the caller must release; null carries
    // none.
    if (given) {
        static_cast<IUnknown*>(given.get())->AddRef();
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE NewWindowArgs::putHandled(void* face, BOOL handled) {
    record("NewWindowRequested put_Handled " + std::to_string(handled));
    self<NewWindowArgs>(face)->handled_ = handled != FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE NewWindowArgs::getHandled(void* face, BOOL* handled) {
    *handled = self<NewWindowArgs>(face)->handled_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE NewWindowArgs::getIsUserInitiated(void* face, BOOL* value) {
    *value = self<NewWindowArgs>(face)->userInitiated_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE NewWindowArgs::getDeferral(void* face, void** deferral) {
    NewWindowArgs* args = self<NewWindowArgs>(face);
    // Matched by the decrement in deferralCompleted. Each call makes a new deferral, so a host
    // that calls twice must complete both before the decision falls.
    ++args->openDeferrals_;
    *deferral = (new Deferral(args, &deferralCompleted))->transfer();
    return S_OK;
}

void NewWindowArgs::deferralCompleted(ComObject* event) {
    // The cast holds because getDeferral pairs this callback only with a NewWindowArgs.
    auto* args = static_cast<NewWindowArgs*>(event);
    --args->openDeferrals_;
    args->decideWhenReady();
}

const Slot* NewWindowArgs::vtable() {
    static const auto table = Vtable<NewWindowArgs, 11>()
                                  .set(3, &getUri)
                                  .set(4, &putNewWindow)
                                  .set(5, &getNewWindow)
                                  .set(6, &putHandled)
                                  .set(7, &getHandled)
                                  .set(8, &getIsUserInitiated)
                                  .set(9, &getDeferral);
    return table.slots();
}

AcceleratorKeyArgs::AcceleratorKeyArgs(int kind, UINT virtualKey)
    : ComObject("AcceleratorKeyArgs", vtable(), acceleratorKeyArgsChain), kind_(kind),
      virtualKey_(virtualKey) {}

HRESULT STDMETHODCALLTYPE AcceleratorKeyArgs::getKeyEventKind(void* face, int* kind) {
    *kind = self<AcceleratorKeyArgs>(face)->kind_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AcceleratorKeyArgs::getVirtualKey(void* face, UINT* key) {
    *key = self<AcceleratorKeyArgs>(face)->virtualKey_;
    return S_OK;
}

// A first press: repeat count 1, the key's scan code, up before; bit 29 for Alt's keys.
HRESULT STDMETHODCALLTYPE AcceleratorKeyArgs::getKeyEventLParam(void* face, INT* lParam) {
    const AcceleratorKeyArgs* args = self<AcceleratorKeyArgs>(face);
    // Only the low eight bits go in, at bits 16 to 23. With scan code 0x1E, kind 0 gives
    // 0x001E0001, kind 1 gives 0xC01E0001, kind 2 gives 0x201E0001 and kind 3 gives 0xE01E0001.
    const UINT scanCode = MapVirtualKeyW(args->virtualKey_, MAPVK_VK_TO_VSC);
    const bool system = args->kind_ >= 2;
    // A release sets bits 30 and 31, meaning the key was down before and is now going up, so the
    // INT comes out negative.
    const bool up = args->kind_ == 1 || args->kind_ == 3;
    *lParam = static_cast<INT>(1U | (scanCode & 0xFFU) << 16U | (system ? 1U << 29U : 0U) |
                               (up ? 3U << 30U : 0U));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AcceleratorKeyArgs::getHandled(void* face, BOOL* handled) {
    *handled = self<AcceleratorKeyArgs>(face)->handled_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AcceleratorKeyArgs::putHandled(void* face, BOOL handled) {
    self<AcceleratorKeyArgs>(face)->handled_ = handled != FALSE;
    return S_OK;
}

const Slot* AcceleratorKeyArgs::vtable() {
    static const auto table = Vtable<AcceleratorKeyArgs, 9>()
                                  .set(3, &getKeyEventKind)
                                  .set(4, &getVirtualKey)
                                  .set(5, &getKeyEventLParam)
                                  .set(7, &getHandled)
                                  .set(8, &putHandled);
    return table.slots();
}

} // namespace vimlo::stand_in
