#pragma once

#include <string>
#include <vector>

#include "com_object.h"
#include "events.h"

namespace vimlo::stand_in {

class WebView;

// The controller: the engine's view window inside the host's window, its bounds,
// visibility and focus. The view is a real child window, so it goes when the host destroys
// the window it was made in.
class Controller final : public ComObject {
  public:
    static constexpr const char* interfaceName = "ICoreWebView2Controller";
    Controller(HWND parent, WebView* webview);
    ~Controller() override;

    void raiseFocus(bool gained);
    // The browser process ended: the controller closes without the host asking.
    void closeWithBrowser();
    // The browser process ended: every controller closes with it.
    static void closeAllWithBrowser();
    // A key event of `kind` (0 down, 1 up, 2 system down, 3 system up) with the modifier
    // keys in `held` down for the while; logs whether the host handled it.
    void raiseAcceleratorKey(int kind, UINT virtualKey, const std::vector<UINT>& held);

  private:
    void shutDown();
    struct Color {
        BYTE a;
        BYTE r;
        BYTE g;
        BYTE b;
    };

    static HRESULT STDMETHODCALLTYPE getIsVisible(void* face, BOOL* visible);
    static HRESULT STDMETHODCALLTYPE putIsVisible(void* face, BOOL visible);
    static HRESULT STDMETHODCALLTYPE getBounds(void* face, RECT* bounds);
    static HRESULT STDMETHODCALLTYPE putBounds(void* face, RECT bounds);
    static HRESULT STDMETHODCALLTYPE getZoomFactor(void* face, double* zoom);
    static HRESULT STDMETHODCALLTYPE putZoomFactor(void* face, double zoom);
    static HRESULT STDMETHODCALLTYPE setBoundsAndZoomFactor(void* face, RECT bounds, double zoom);
    static HRESULT STDMETHODCALLTYPE moveFocus(void* face, int reason);
    template <std::size_t AddSlot>
    static HRESULT STDMETHODCALLTYPE addHandler(void* face, void* handler, INT64* token);
    template <std::size_t AddSlot>
    static HRESULT STDMETHODCALLTYPE removeHandler(void* face, INT64 token);
    static HRESULT STDMETHODCALLTYPE getParentWindow(void* face, HWND* parent);
    static HRESULT STDMETHODCALLTYPE putParentWindow(void* face, HWND parent);
    static HRESULT STDMETHODCALLTYPE notifyParentWindowPositionChanged(void* face);
    static HRESULT STDMETHODCALLTYPE close(void* face);
    static HRESULT STDMETHODCALLTYPE getCoreWebView2(void* face, void** webview);
    static HRESULT STDMETHODCALLTYPE getDefaultBackgroundColor(void* face, Color* color);
    static HRESULT STDMETHODCALLTYPE putDefaultBackgroundColor(void* face, Color color);
    static const Slot* vtable();
    static LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HRESULT refuseWhenClosed(const char* call) const;
    EventList& event(std::size_t addSlot);

    HWND parent_;
    HWND view_ = nullptr;
    WebView* webview_;
    RECT bounds_{};
    bool visible_ = true;
    double zoom_ = 1.0;
    Color background_{255, 255, 255, 255};
    bool closed_ = false;
    EventList moveFocusRequested_{"MoveFocusRequested"};
    EventList gotFocus_{"GotFocus"};
    EventList lostFocus_{"LostFocus"};
    EventList acceleratorKeyPressed_{"AcceleratorKeyPressed"};
    EventList zoomFactorChanged_{"ZoomFactorChanged"};
};

// Describes a window for the log: its class, and the classes of the windows it sits in.
std::string describeWindow(HWND window);

// The controller the scenario drives: the latest one made (UI thread only).
Controller* currentController();

} // namespace vimlo::stand_in
