#pragma once

#include <atomic>
#include <functional>

#include "platform/fatal_handlers.h"
#include "platform/win32/com_ptr.h"

namespace vimlo {

// COM interfaces have no virtual destructor; see webview2_abi.h.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// A completion or event handler the runtime calls back: a COM object of interface
// `Interface`, whose Invoke(Args...) runs a function.
template <typename Interface, typename... Args> class CallbackHandler final : public Interface {
  public:
    static ComPtr<Interface> make(const GUID& iid, std::function<HRESULT(Args...)> function) {
        return ComPtr<Interface>::adopt(new CallbackHandler(iid, std::move(function)));
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) noexcept override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, iid_)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() noexcept override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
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
    CallbackHandler(const GUID& iid, std::function<HRESULT(Args...)> function)
        : iid_(iid), function_(std::move(function)) {}
    ~CallbackHandler() = default;

    GUID iid_;
    std::function<HRESULT(Args...)> function_;
    std::atomic<ULONG> references_{1};
};

#pragma GCC diagnostic pop

} // namespace vimlo
