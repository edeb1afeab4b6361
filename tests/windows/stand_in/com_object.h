#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <span>
#include <string>
#include <utility>

#include "iids.h"
#include "log.h"

namespace vimlo::stand_in {

using Slot = void (*)();

class ComObject;

// What the host holds: a pointer whose first word is the vtable, as COM lays it out.
struct Face {
    const Slot* vtable;
    ComObject* owner;
};

// A runtime object handed to the host. Counts its references and answers QueryInterface
// for exactly the interface versions it implements (cut at the version the test asks for);
// every object alive is counted by kind for the release check at process end.
class ComObject {
  public:
    ComObject(const char* kind, const Slot* vtable, std::span<const KnownInterface> interfaces);
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;
    virtual ~ComObject();

    ULONG addRef();
    ULONG release();
    HRESULT query(const GUID& id, void** out);
    const char* kind() const { return kind_; }

    // The interface pointer, with a reference for the receiver.
    void* share() {
        addRef();
        return &face_;
    }
    // The interface pointer of a new object, whose first reference goes to the receiver.
    void* transfer() { return &face_; }
    // The interface pointer as an argument the receiver only borrows.
    void* face() { return &face_; }

  private:
    Face face_;
    std::atomic<ULONG> references_{1};
    const char* kind_;
    std::span<const KnownInterface> interfaces_;
};

template <typename Object> Object* self(void* face) {
    return static_cast<Object*>(static_cast<Face*>(face)->owner);
}

// The highest version of a family the test lets the stand-in answer for
// (VIMLO_STAND_IN_VERSIONS, e.g. "webview=12 settings=4"); all of them otherwise.
std::span<const KnownInterface> offeredVersions(std::string_view family,
                                                std::span<const KnownInterface> chain);

// "none", or the kinds of the objects still alive with their counts.
std::string liveObjects();

HRESULT STDMETHODCALLTYPE queryInterfaceSlot(void* face, const GUID* id, void** out);
ULONG STDMETHODCALLTYPE addRefSlot(void* face);
ULONG STDMETHODCALLTYPE releaseSlot(void* face);

// A slot the stand-in does not implement: the host has no business calling it.
template <typename Object, std::size_t Index> HRESULT STDMETHODCALLTYPE unexpectedCall(void*) {
    record(std::string("unexpected call ") + Object::interfaceName + " slot " +
           std::to_string(Index));
    return E_NOTIMPL;
}

// A vtable of `Count` slots: IUnknown, then the slots set by name, the rest unexpected.
template <typename Object, std::size_t Count> class Vtable {
  public:
    Vtable() {
        fill(std::make_index_sequence<Count>());
        set(0, &queryInterfaceSlot).set(1, &addRefSlot).set(2, &releaseSlot);
    }
    template <typename Function> Vtable& set(std::size_t index, Function* function) {
        slots_.at(index) = reinterpret_cast<Slot>(function);
        return *this;
    }
    const Slot* slots() const { return slots_.data(); }

  private:
    template <std::size_t... Index> void fill(std::index_sequence<Index...>) {
        slots_ = {reinterpret_cast<Slot>(&unexpectedCall<Object, Index>)...};
    }
    std::array<Slot, Count> slots_;
};

// A COM object of the host's (a handler), kept with a reference of our own.
class HostObject {
  public:
    HostObject() = default;
    explicit HostObject(void* object);
    HostObject(const HostObject& other);
    HostObject& operator=(HostObject other);
    ~HostObject();

    explicit operator bool() const { return object_ != nullptr; }
    void* get() const { return object_; }

    // Calls method `slot`; handlers have their Invoke at slot 3.
    template <typename... Args> HRESULT call(int slot, Args... args) const {
        using Method = HRESULT(STDMETHODCALLTYPE*)(void*, Args...);
        return (*static_cast<Method**>(object_))[slot](object_, args...);
    }

  private:
    void* object_ = nullptr;
};

} // namespace vimlo::stand_in
