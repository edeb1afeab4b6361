#pragma once

#include "com_object.h"

namespace vimlo::stand_in {

// The engine's own drop target on its view window. The host is to replace it with its own;
// when the host revokes it, its release is logged as "engine drop target revoked".
class DropTarget final : public ComObject {
  public:
    static constexpr const char* interfaceName = "IDropTarget";
    DropTarget();
    ~DropTarget() override;

    // Registers a new one on `window`; logs why when that fails.
    static void registerOn(HWND window);
    // The view is going: revokes the engine's target if it is still registered.
    static void withdrawFrom(HWND window);

  private:
    static HRESULT STDMETHODCALLTYPE dragEnter(void* face, void* data, DWORD keys, POINTL point,
                                               DWORD* effect);
    static HRESULT STDMETHODCALLTYPE dragOver(void* face, DWORD keys, POINTL point, DWORD* effect);
    static HRESULT STDMETHODCALLTYPE dragLeave(void* face);
    static HRESULT STDMETHODCALLTYPE drop(void* face, void* data, DWORD keys, POINTL point,
                                          DWORD* effect);
    static const Slot* vtable();

    bool withdrawn_ = false;
};

} // namespace vimlo::stand_in
