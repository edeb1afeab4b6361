/*
 * Declares the argument objects for navigation, process, message, new window and key events.
 * Whoever raises an event builds one with the event's facts, and handlers read it through the
 * static methods listed in the class's table. Where a handler may answer, the answer is kept in a
 * field: cancelled() and handled() expose it to the raiser, while NewWindowArgs records its own
 * outcome once handlersReturned has been called and no deferral is open.
 */
#pragma once

#include <string>

#include "com_object.h"

namespace vimlo::stand_in {

// For events whose handlers get a plain IUnknown.
class PlainArgs final : public ComObject {
  public:
    static constexpr const char* interfaceName = "IUnknown";
    PlainArgs();

  private:
    // Static because the constructor passes the table to the base class before the object itself
    // is built; this holds for each vtable here.
    static const Slot* vtable();
};

// A navigation about to start, which a handler can stop through putCancel. The flags for user
// initiation and redirection are fixed at FALSE.
class NavigationStartingArgs final : public ComObject {
  public:
    static constexpr const char* interfaceName = "ICoreWebView2NavigationStartingEventArgs";
    NavigationStartingArgs(std::string uri, UINT64 navigationId);
    // Meant to be read after the handlers have run. It is false unless one of them cancelled, and
    // the last putCancel wins.
    bool cancelled() const { return cancel_; }

  private:
    static HRESULT STDMETHODCALLTYPE getUri(void* face, LPWSTR* uri);
    static HRESULT STDMETHODCALLTYPE getIsUserInitiated(void* face, BOOL* value);
    static HRESULT STDMETHODCALLTYPE getIsRedirected(void* face, BOOL* value);
    static HRESULT STDMETHODCALLTYPE getCancel(void* face, BOOL* cancel);
    static HRESULT STDMETHODCALLTYPE putCancel(void* face, BOOL cancel);
    static HRESULT STDMETHODCALLTYPE getNavigationId(void* face, UINT64* id);
    static const Slot* vtable();

    std::string uri_;
    UINT64 navigationId_;
    bool cancel_ = false;
};

// The start of a page's content, never reported as an error page. Its id lets the host match it to
// the starting and completed events that carry the same one.
class ContentLoadingArgs final : public ComObject {
  public:
    static constexpr const char* interfaceName = "ICoreWebView2ContentLoadingEventArgs";
    explicit ContentLoadingArgs(UINT64 navigationId);

  private:
    static HRESULT STDMETHODCALLTYPE getIsErrorPage(void* face, BOOL* value);
    static HRESULT STDMETHODCALLTYPE getNavigationId(void* face, UINT64* id);
    static const Slot* vtable();

    UINT64 navigationId_;
};

// Which of the engine's processes ended: 0 the browser process, 1 the page's render process.
class ProcessFailedArgs final : public ComObject {
  public:
    static constexpr const char* interfaceName = "ICoreWebView2ProcessFailedEventArgs";
    explicit ProcessFailedArgs(int kind);

  private:
    static HRESULT STDMETHODCALLTYPE getProcessFailedKind(void* face, int* kind);
    static const Slot* vtable();

    int kind_;
};

// The browser process's exit as the environment reports it: it failed, with no id left.
class BrowserProcessExitedArgs final : public ComObject {
  public:
    static constexpr const char* interfaceName = "ICoreWebView2BrowserProcessExitedEventArgs";
    BrowserProcessExitedArgs();

  private:
    static HRESULT STDMETHODCALLTYPE getExitKind(void* face, int* kind);
    static HRESULT STDMETHODCALLTYPE getProcessId(void* face, UINT32* id);
    static const Slot* vtable();
};

// The end of a navigation, good or bad. All four values are passed on just as the constructor got
// them, with no check that they agree.
class NavigationCompletedArgs final : public ComObject {
  public:
    static constexpr const char* interfaceName = "ICoreWebView2NavigationCompletedEventArgs";
    // `httpStatus`: the status of the HTTP answer the navigation got, 0 for none.
    NavigationCompletedArgs(UINT64 navigationId, bool success, int status, int httpStatus);

  private:
    static HRESULT STDMETHODCALLTYPE getIsSuccess(void* face, BOOL* value);
    static HRESULT STDMETHODCALLTYPE getWebErrorStatus(void* face, int* status);
    static HRESULT STDMETHODCALLTYPE getNavigationId(void* face, UINT64* id);
    static HRESULT STDMETHODCALLTYPE getHttpStatusCode(void* face, int* status);
    static const Slot* vtable();

    UINT64 navigationId_;
    bool success_;
    int status_;
    int httpStatus_;
};

// A text a page posted through the message channel, from the frame at `source`.
class MessageArgs final : public ComObject {
  public:
    static constexpr const char* interfaceName = "ICoreWebView2WebMessageReceivedEventArgs";
    MessageArgs(std::string source, std::string text);

  private:
    static HRESULT STDMETHODCALLTYPE getSource(void* face, LPWSTR* source);
    static HRESULT STDMETHODCALLTYPE getWebMessageAsJson(void* face, LPWSTR* json);
    static HRESULT STDMETHODCALLTYPE tryGetWebMessageAsString(void* face, LPWSTR* text);
    static const Slot* vtable();

    std::string source_;
    std::string text_;
};

// A page's request for a new window; the decision is read once the handlers have returned
// and every deferral is complete.
class NewWindowArgs final : public ComObject {
  public:
    static constexpr const char* interfaceName = "ICoreWebView2NewWindowRequestedEventArgs";
    NewWindowArgs(std::string uri, bool userInitiated);
    ~NewWindowArgs() override;
    // To be called after the event's handlers have run, also when there were none, since the
    // decision waits for it.
    void handlersReturned();

  private:
    static HRESULT STDMETHODCALLTYPE getUri(void* face, LPWSTR* uri);
    static HRESULT STDMETHODCALLTYPE putNewWindow(void* face, void* webview);
    static HRESULT STDMETHODCALLTYPE getNewWindow(void* face, void** webview);
    static HRESULT STDMETHODCALLTYPE putHandled(void* face, BOOL handled);
    static HRESULT STDMETHODCALLTYPE getHandled(void* face, BOOL* handled);
    static HRESULT STDMETHODCALLTYPE getIsUserInitiated(void* face, BOOL* value);
    static HRESULT STDMETHODCALLTYPE getDeferral(void* face, void** deferral);
    static const Slot* vtable();
    // Static and taking the base type, so that a plain function pointer can be handed to the
    // Deferral together with the event it belongs to.
    static void deferralCompleted(ComObject* event);
    void decideWhenReady();

    std::string uri_;
    bool userInitiated_;
    // Empty until putNewWindow gives a web view; a later call replaces the earlier one.
    HostObject newWindow_;
    bool handled_ = false;
    // Deferrals handed out minus deferrals completed; the decision needs it to be 0.
    int openDeferrals_ = 0;
    bool handlersReturned_ = false;
    // Goes from false to true once and never back, so there is one decision for each request.
    bool decided_ = false;
};

// A key pressed while the page has the focus, offered to the host before the page.
class AcceleratorKeyArgs final : public ComObject {
  public:
    static constexpr const char* interfaceName = "ICoreWebView2AcceleratorKeyPressedEventArgs";
    AcceleratorKeyArgs(int kind, UINT virtualKey);
    // True if the last putHandled passed a nonzero value; false when no handler answered.
    bool handled() const { return handled_; }

  private:
    static HRESULT STDMETHODCALLTYPE getKeyEventKind(void* face, int* kind);
    static HRESULT STDMETHODCALLTYPE getVirtualKey(void* face, UINT* key);
    static HRESULT STDMETHODCALLTYPE getKeyEventLParam(void* face, INT* lParam);
    static HRESULT STDMETHODCALLTYPE getHandled(void* face, BOOL* handled);
    static HRESULT STDMETHODCALLTYPE putHandled(void* face, BOOL handled);
    static const Slot* vtable();

    // 0 is key down, 1 key up, 2 system key down and 3 system key up; getKeyEventLParam derives
    // its Alt and release bits from this.
    int kind_;
    UINT virtualKey_;
    bool handled_ = false;
};

} // namespace vimlo::stand_in
