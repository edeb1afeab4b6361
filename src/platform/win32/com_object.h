#pragma once

#include <windows.h>

#include <atomic>

namespace vimlo {

// COM interfaces have no virtual destructor: the object is deleted as its own type.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The IUnknown part of a COM object of ours that offers one interface besides IUnknown.
// `Object` derives from ComObject<Object, Interface>, is made with one reference (its
// maker's) and is deleted with its last Release; a private destructor names this class a
// friend.
template <typename Object, typename Interface> class ComObject : public Interface {
  public:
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
            delete static_cast<Object*>(this);
        }
        return left;
    }

  protected:
    explicit ComObject(const GUID& iid) : iid_(iid) {}
    ~ComObject() = default;

  private:
    GUID iid_;
    std::atomic<ULONG> references_{1};
};

#pragma GCC diagnostic pop

} // namespace vimlo
