#pragma once

#include <functional>

#include "platform/fatal_handlers.h"
#include "platform/win32/com_object.h"
#include "platform/win32/com_ptr.h"

namespace vimlo {

// COM interfaces have no virtual destructor; see webview2_abi.h.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// A completion or event handler the runtime calls back: a COM object of interface
// `Interface`, whose Invoke(Args...) runs a function.
template <typename Interface, typename... Args>
class CallbackHandler final : public ComObject<CallbackHandler<Interface, Args...>, Interface> {
  public:
    static ComPtr<Interface> make(const GUID& iid, std::function<HRESULT(Args...)> function) {
        return ComPtr<Interface>::adopt(new CallbackHandler(iid, std::move(function)));
    }

    // The runtime's frames are below: an exception ends the process here.
    HRESULT STDMETHODCALLTYPE Invoke(Args... args) noexcept override {
        try {
            return function_(args...);
        } catch (...) {
            failOnCaughtException();
        }
    }

  private:
    friend class ComObject<CallbackHandler, Interface>;

    CallbackHandler(const GUID& iid, std::function<HRESULT(Args...)> function)
        : ComObject<CallbackHandler, Interface>(iid), function_(std::move(function)) {}
    ~CallbackHandler() = default;

    std::function<HRESULT(Args...)> function_;
};

#pragma GCC diagnostic pop

} // namespace vimlo
