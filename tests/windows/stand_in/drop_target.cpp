#include "drop_target.h"

#include <ole2.h>

#include <cstdio>

namespace vimlo::stand_in {
namespace {

constexpr InterfaceChain<1> dropTargetChain{{
    {interfaceId("00000122-0000-0000-c000-000000000046"), "IDropTarget"},
}};

// Holds no reference; the destructor clears it, so null means that no target of ours is
// registered.
DropTarget* registered = nullptr;

} // namespace

DropTarget::DropTarget() : ComObject("DropTarget", vtable(), dropTargetChain) {}

DropTarget::~DropTarget() {
    if (registered == this) {
        registered = nullptr;
    }
    if (!withdrawn_) {
        record("engine drop target revoked");
    }
}

void DropTarget::registerOn(HWND window) {
    auto* target = new DropTarget();
    const HRESULT result = RegisterDragDrop(window, static_cast<IDropTarget*>(target->face()));
    if (FAILED(result)) {
        char code[16];
        std::snprintf(code, sizeof(code), "0x%08lx", static_cast<unsigned long>(result));
        record(std::string("engine drop target not registered: ") + code);
        // The release below destroys a target that OLE did not accept; the flag keeps its
        // destructor from logging a revoke that did not happen.
        target->withdrawn_ = true;
    } else {
        registered = target;
    }
    // Drops the reference from creation, leaving OLE's own.
    target->release();
}

// Only our own: a target the host registered is the host's to revoke.
void DropTarget::withdrawFrom(HWND window) {
    if (registered != nullptr) {
        // The flag must be set first, because RevokeDragDrop releases the target and can run its
        // destructor before it returns.
        registered->withdrawn_ = true;
        RevokeDragDrop(window);
    }
}

HRESULT STDMETHODCALLTYPE DropTarget::dragEnter(void*, void*, DWORD, POINTL, DWORD* effect) {
    record("engine drop target: drag entered");
    *effect = DROPEFFECT_COPY;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DropTarget::dragOver(void*, DWORD, POINTL, DWORD* effect) {
    *effect = DROPEFFECT_COPY;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DropTarget::dragLeave(void*) {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DropTarget::drop(void*, void*, DWORD, POINTL, DWORD* effect) {
    record("engine drop target: dropped");
    *effect = DROPEFFECT_COPY;
    return S_OK;
}

const Slot* DropTarget::vtable() {
    static const auto table = Vtable<DropTarget, 7>()
                                  .set(3, &dragEnter)
                                  .set(4, &dragOver)
                                  .set(5, &dragLeave)
                                  .set(6, &drop);
    return table.slots();
}

} // namespace vimlo::stand_in
