#pragma once

#include <string>

#include "com_object.h"
#include "events.h"

namespace vimlo::stand_in {

// The engine environment of one user data folder: makes controllers (each with its web
// view), controller options and web resource responses.
class Environment final : public ComObject {
  public:
    static constexpr const char* interfaceName = "ICoreWebView2Environment";
    explicit Environment(std::string userDataFolder);
    ~Environment() override;

    // The browser process of every environment made so far ended: each that is alive hears
    // BrowserProcessExited, and they make no controller.
    static void browserProcessEnded();

  private:
    static HRESULT STDMETHODCALLTYPE createController(void* face, HWND parent, void* handler);
    static HRESULT STDMETHODCALLTYPE createResponse(void* face, void* content, int status,
                                                    LPCWSTR reason, LPCWSTR headers,
                                                    void** response);
    static HRESULT STDMETHODCALLTYPE getBrowserVersionString(void* face, LPWSTR* version);
    template <std::size_t AddSlot>
    static HRESULT STDMETHODCALLTYPE addHandler(void* face, void* handler, INT64* token);
    template <std::size_t AddSlot>
    static HRESULT STDMETHODCALLTYPE removeHandler(void* face, INT64 token);
    static HRESULT STDMETHODCALLTYPE getUserDataFolder(void* face, LPWSTR* folder);
    static HRESULT STDMETHODCALLTYPE createControllerOptions(void* face, void** options);
    static HRESULT STDMETHODCALLTYPE createControllerWithOptions(void* face, HWND parent,
                                                                 void* options, void* handler);
    static const Slot* vtable();

    // Makes the controller from the message loop and hands it to the host's handler.
    void completeController(HWND parent, bool inPrivate, void* handler);
    EventList& event(std::size_t addSlot);

    std::string userDataFolder_;
    int browserProcess_;
    EventList newBrowserVersionAvailable_{"NewBrowserVersionAvailable"};
    EventList browserProcessExited_{"BrowserProcessExited"};
    EventList processInfosChanged_{"ProcessInfosChanged"};
};

} // namespace vimlo::stand_in
