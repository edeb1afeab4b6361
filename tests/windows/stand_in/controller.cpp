/*
 * Plays the WebView2 controller for the host, with a real child window as the engine's view. Host
 * calls arrive through the vtable at static functions, which recover the object from its face and
 * read or change its fields and window. Focus goes the other way: the window procedure posts a
 * task that raises the event to the host's handlers. Closing, by the host or with the browser
 * process, ends in shutDown, which drops the handlers and destroys the window. The list of living
 * controllers and the current one have no lock, so they belong to the UI thread.
 */
#include "controller.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "drop_target.h"
#include "event_args.h"
#include "ui_thread.h"
#include "webview.h"

namespace vimlo::stand_in {
namespace {

constexpr wchar_t viewClass[] = L"vimlo-stand-in-view";
// Holds no reference: the constructor sets it and the destructor clears it.
Controller* current = nullptr;
// Every controller alive, oldest first: a browser-process exit takes them all.
std::vector<Controller*> controllers;

std::string className(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return utf8(name);
}

std::string rectText(const RECT& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
           std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

} // namespace

// Builds the text from the window outwards, calling itself for the parent until it meets a window
// without WS_CHILD. Null and dead handles get a text of their own, so callers can log whatever the
// host passed.
std::string describeWindow(HWND window) {
    if (window == nullptr) {
        return "<null>";
    }
    if (!IsWindow(window)) {
        return "<not a window>";
    }
    std::string text = className(window);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    if ((style & WS_CHILD) != 0) {
        text += " child";
        text += (style & WS_VISIBLE) != 0 ? " visible" : " hidden";
        text += (style & WS_CLIPCHILDREN) != 0 ? " clip-children" : "";
        RECT rect{};
        GetWindowRect(window, &rect);
        // GetWindowRect answers in screen coordinates; mapping both corners makes them relative to
        // the parent's client area. If that area starts at 100,50 on the screen, a child at
        // 100,50,900,650 is logged as 0,0,800,600.
        MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
        text += " at " + rectText(rect);
        RECT client{};
        GetClientRect(GetParent(window), &client);
        text += " of " + rectText(client);
        text += " in " + describeWindow(GetParent(window));
    }
    return text;
}

Controller* currentController() {
    return current;
}

void Controller::closeAllWithBrowser() {
    // The loop walks a copy because a controller's destructor erases it from the list, which would
    // upset an iteration over the list itself.
    for (Controller* controller : std::vector(controllers)) {
        controller->closeWithBrowser();
    }
}

Controller::Controller(HWND parent, WebView* webview)
    : ComObject("Controller", vtable(), offeredVersions("controller", controllerChain)),
      parent_(parent), webview_(webview) {
    // The controller keeps its own reference on the webview until its destructor, so the creator
    // can release the one it started with.
    webview_->addRef();
    controllers.push_back(this);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = viewProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = viewClass;
    // The result is ignored: for a second controller the class already exists, the call fails, and
    // CreateWindowExW uses the class registered before.
    RegisterClassW(&windowClass);
    GetClientRect(parent_, &bounds_);
    view_ = CreateWindowExW(0, viewClass, L"", WS_CHILD | WS_VISIBLE, bounds_.left, bounds_.top,
                            bounds_.right - bounds_.left, bounds_.bottom - bounds_.top, parent_,
                            nullptr, windowClass.hInstance, nullptr);
    // The window learns its controller after it is created, so messages sent during creation find
    // a null pointer in viewProcedure and get default handling.
    SetWindowLongPtrW(view_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    DropTarget::registerOn(view_);
    current = this;
}

Controller::~Controller() {
    // When the latest controller goes, there is no current one, even if older controllers are
    // still alive.
    if (current == this) {
        current = nullptr;
    }
    std::erase(controllers, this);
    if (view_ != nullptr) {
        // With the pointer cleared first, the WM_DESTROY that DestroyWindow sends no longer
        // reaches this half-destroyed object.
        SetWindowLongPtrW(view_, GWLP_USERDATA, 0);
        DropTarget::withdrawFrom(view_);
        DestroyWindow(view_);
    }
    webview_->release();
}

// The engine reports focus as its view window gains or loses it.
LRESULT CALLBACK Controller::viewProcedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    auto* controller = reinterpret_cast<Controller*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (controller != nullptr) {
        if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
            const bool gained = message == WM_SETFOCUS;
            // The task captures a bare pointer, so this reference keeps the controller alive until
            // the task has raised the event; the task releases it as its last step.
            controller->addRef();
            postToUi([controller, gained] {
                controller->raiseFocus(gained);
                controller->release();
            });
        } else if (message == WM_DESTROY) {
            // This branch runs when the window is destroyed from outside, for instance along with
            // the host's parent window. Our own teardown clears the user data first and so does
            // not log this line. Forgetting the handle keeps later calls from using a dead window,
            // while the controller itself stays open.
            record("engine view window destroyed");
            DropTarget::withdrawFrom(window);
            controller->view_ = nullptr;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void Controller::raiseFocus(bool gained) {
    record(std::string("raise ") + (gained ? "GotFocus" : "LostFocus"));
    // The arguments start with one reference, which is dropped after the handlers have run; they
    // only borrow the pointer during the call.
    PlainArgs* args = new PlainArgs();
    (gained ? gotFocus_ : lostFocus_).raise(face(), args->face());
    args->release();
}

void Controller::raiseAcceleratorKey(int kind, UINT virtualKey, const std::vector<UINT>& held) {
    // The host reads the modifiers from the thread's key state, as it would for a real key.
    BYTE before[256]{};
    GetKeyboardState(before);
    BYTE during[256];
    std::copy(std::begin(before), std::end(before), std::begin(during));
    for (const UINT key : held) {
        // The high bit marks a key as down. For held = {VK_CONTROL}, entry 0x11 becomes 0x80 and
        // GetKeyState(VK_CONTROL) reports the key as pressed. The values in held index a table of
        // 256, so they must be below that.
        during[key] = 0x80;
    }
    SetKeyboardState(during);
    AcceleratorKeyArgs* args = new AcceleratorKeyArgs(kind, virtualKey);
    acceleratorKeyPressed_.raise(face(), args->face());
    // The saved state goes back as soon as the handlers return, so the pretended modifiers do not
    // leak into later input on this thread.
    SetKeyboardState(before);
    // The handled flag is read after the handlers had their chance to set it and before the
    // release, which may free the arguments.
    record("AcceleratorKeyPressed kind=" + std::to_string(kind) +
           " key=" + std::to_string(virtualKey) + " handled=" + (args->handled() ? "1" : "0"));
    args->release();
}

// Methods call this before they change anything and return a failure unchanged. The thread is
// checked first, so closed_ is not read from a wrong thread.
HRESULT Controller::refuseWhenClosed(const char* call) const {
    if (!onUiThread()) {
        return refuseWrongThread(call);
    }
    if (closed_) {
        record(std::string(call) + " refused: the controller is closed");
        return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    }
    return S_OK;
}

// Maps an event to its list by the vtable slot of its add method. The remove method passes that
// same number, so slot 10 asks for 9. Slot 19 falls to the default, and so would a new event
// without a case of its own.
EventList& Controller::event(std::size_t addSlot) {
    switch (addSlot) {
    case 9:
        return zoomFactorChanged_;
    case 13:
        return moveFocusRequested_;
    case 15:
        return gotFocus_;
    case 17:
        return lostFocus_;
    default:
        return acceleratorKeyPressed_;
    }
}

// Answers from the stored field, not from the window, so it also works once the view is gone.
HRESULT STDMETHODCALLTYPE Controller::getIsVisible(void* face, BOOL* visible) {
    *visible = self<Controller>(face)->visible_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Controller::putIsVisible(void* face, BOOL visible) {
    Controller* controller = self<Controller>(face);
    if (const HRESULT refused = controller->refuseWhenClosed("put_IsVisible"); FAILED(refused)) {
        return refused;
    }
    record("controller put_IsVisible " + std::to_string(visible));
    controller->visible_ = visible != FALSE;
    if (controller->view_ != nullptr) {
        // SW_SHOWNA shows the view without activating it, so becoming visible does not by itself
        // take the focus.
        ShowWindow(controller->view_, visible ? SW_SHOWNA : SW_HIDE);
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Controller::getBounds(void* face, RECT* bounds) {
    *bounds = self<Controller>(face)->bounds_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Controller::putBounds(void* face, RECT bounds) {
    Controller* controller = self<Controller>(face);
    if (const HRESULT refused = controller->refuseWhenClosed("put_Bounds"); FAILED(refused)) {
        return refused;
    }
    record("controller put_Bounds " + rectText(bounds));
    // The bounds are stored even when the view no longer exists, so getBounds returns what the
    // host last set.
    controller->bounds_ = bounds;
    if (controller->view_ != nullptr) {
        // MoveWindow takes a width and height, not the far corner: left 10 and right 810 give a
        // width of 800.
        MoveWindow(controller->view_, bounds.left, bounds.top, bounds.right - bounds.left,
                   bounds.bottom - bounds.top, TRUE);
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Controller::getZoomFactor(void* face, double* zoom) {
    *zoom = self<Controller>(face)->zoom_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Controller::putZoomFactor(void* face, double zoom) {
    record("controller put_ZoomFactor " + std::to_string(zoom));
    self<Controller>(face)->zoom_ = zoom;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Controller::setBoundsAndZoomFactor(void* face, RECT bounds, double zoom) {
    record("controller SetBoundsAndZoomFactor zoom " + std::to_string(zoom));
    self<Controller>(face)->zoom_ = zoom;
    // putBounds does the rest, with its own check for a closed controller and its own log line,
    // and its result goes to the host.
    return putBounds(face, bounds);
}

HRESULT STDMETHODCALLTYPE Controller::moveFocus(void* face, int reason) {
    Controller* controller = self<Controller>(face);
    if (const HRESULT refused = controller->refuseWhenClosed("MoveFocus"); FAILED(refused)) {
        return refused;
    }
    record("controller MoveFocus " + std::to_string(reason));
    if (controller->view_ != nullptr) {
        // If the focus really moves, Windows sends WM_SETFOCUS to the view, and viewProcedure then
        // posts GotFocus; the event is not raised from here. The reason is logged and has no other
        // effect.
        SetFocus(controller->view_);
    }
    return S_OK;
}

// The slot number is a template argument because a vtable function is not told which slot it was
// called through; each event gets its own instance.
template <std::size_t AddSlot>
HRESULT STDMETHODCALLTYPE Controller::addHandler(void* face, void* handler, INT64* token) {
    return self<Controller>(face)->event(AddSlot).add(handler, token);
}

template <std::size_t AddSlot>
HRESULT STDMETHODCALLTYPE Controller::removeHandler(void* face, INT64 token) {
    return self<Controller>(face)->event(AddSlot).remove(token);
}

HRESULT STDMETHODCALLTYPE Controller::getParentWindow(void* face, HWND* parent) {
    *parent = self<Controller>(face)->parent_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Controller::putParentWindow(void* face, HWND parent) {
    Controller* controller = self<Controller>(face);
    record("controller put_ParentWindow " + describeWindow(parent));
    controller->parent_ = parent;
    if (controller->view_ != nullptr) {
        SetParent(controller->view_, parent);
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Controller::notifyParentWindowPositionChanged(void*) {
    record("controller NotifyParentWindowPositionChanged");
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Controller::close(void* face) {
    Controller* controller = self<Controller>(face);
    // A second Close ends here with ERROR_INVALID_STATE, because the first one set closed_.
    if (const HRESULT refused = controller->refuseWhenClosed("Close"); FAILED(refused)) {
        return refused;
    }
    record("controller Close");
    controller->shutDown();
    return S_OK;
}

void Controller::closeWithBrowser() {
    // A controller the host has already closed is passed over silently, with no second log line or
    // teardown.
    if (!closed_) {
        record("controller closed: the browser process ended");
        shutDown();
    }
}

void Controller::shutDown() {
    // The flag is set before anything is torn down, so a host call that arrives in the middle is
    // refused by refuseWhenClosed.
    closed_ = true;
    for (EventList* list : {&moveFocusRequested_, &gotFocus_, &lostFocus_, &acceleratorKeyPressed_,
                            &zoomFactorChanged_}) {
        // The handlers go before the window does, so a focus task that was posted earlier finds
        // nobody left to call.
        list->clear();
    }
    webview_->close();
    if (view_ != nullptr) {
        SetWindowLongPtrW(view_, GWLP_USERDATA, 0);
        DropTarget::withdrawFrom(view_);
        DestroyWindow(view_);
        // A null handle tells the destructor that the window is already destroyed.
        view_ = nullptr;
    }
}

HRESULT STDMETHODCALLTYPE Controller::getCoreWebView2(void* face, void** webview) {
    // An open controller hands out its webview with a new reference for the caller; a closed one
    // gives null together with the error, so there is nothing to release.
    Controller* controller = self<Controller>(face);
    *webview = controller->closed_ ? nullptr : controller->webview_->share();
    return controller->closed_ ? HRESULT_FROM_WIN32(ERROR_INVALID_STATE) : S_OK;
}

HRESULT STDMETHODCALLTYPE Controller::getDefaultBackgroundColor(void* face, Color* color) {
    *color = self<Controller>(face)->background_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Controller::putDefaultBackgroundColor(void* face, Color color) {
    record("controller put_DefaultBackgroundColor A=" + std::to_string(color.a) +
           " R=" + std::to_string(color.r) + " G=" + std::to_string(color.g) +
           " B=" + std::to_string(color.b));
    // The colour is kept for the getter and the view is not repainted.
    self<Controller>(face)->background_ = color;
    return S_OK;
}

const Slot* Controller::vtable() {
    // Built on first use and shared by all controllers; being static, it outlives the objects that
    // point into it. The 28 slots are numbered 0 to 27, with IUnknown in the first three. The host
    // calls by position, so each index must match the interface's method order, or a function
    // would run with another method's arguments.
    static const auto table = Vtable<Controller, 28>()
                                  .set(3, &getIsVisible)
                                  .set(4, &putIsVisible)
                                  .set(5, &getBounds)
                                  .set(6, &putBounds)
                                  .set(7, &getZoomFactor)
                                  .set(8, &putZoomFactor)
                                  .set(9, &addHandler<9>)
                                  .set(10, &removeHandler<9>)
                                  .set(11, &setBoundsAndZoomFactor)
                                  .set(12, &moveFocus)
                                  .set(13, &addHandler<13>)
                                  .set(14, &removeHandler<13>)
                                  .set(15, &addHandler<15>)
                                  .set(16, &removeHandler<15>)
                                  .set(17, &addHandler<17>)
                                  .set(18, &removeHandler<17>)
                                  .set(19, &addHandler<19>)
                                  .set(20, &removeHandler<19>)
                                  .set(21, &getParentWindow)
                                  .set(22, &putParentWindow)
                                  .set(23, &notifyParentWindowPositionChanged)
                                  .set(24, &close)
                                  .set(25, &getCoreWebView2)
                                  .set(26, &getDefaultBackgroundColor)
                                  .set(27, &putDefaultBackgroundColor);
    return table.slots();
}

} // namespace vimlo::stand_in
