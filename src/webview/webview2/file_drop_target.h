#pragma once

#include <windows.h>

#include <oleidl.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/com_object.h"
#include "platform/win32/com_ptr.h"
#include "shell/page_host.h"

namespace vimlo {

// COM interfaces have no virtual destructor; see webview2_abi.h.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The host's drop target over the web view: it reports drags of files (positions in client
// pixels of `area`) and always takes the drop itself, so no file ever reaches the page or
// is opened by the engine.
class FileDropTarget final : public ComObject<FileDropTarget, IDropTarget> {
  public:
    using Report = std::function<void(FileDrag drag, const std::vector<std::string>& paths,
                                      PhysicalPosition at)>;

    static ComPtr<IDropTarget> make(HWND area, Report report);

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point,
                                        DWORD* effect) noexcept override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) noexcept override;
    HRESULT STDMETHODCALLTYPE DragLeave() noexcept override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point,
                                   DWORD* effect) noexcept override;

  private:
    friend class ComObject<FileDropTarget, IDropTarget>;

    FileDropTarget(HWND area, Report report)
        : ComObject(IID_IDropTarget), area_(area), report_(std::move(report)) {}
    ~FileDropTarget() = default;
    PhysicalPosition position(POINTL point) const;

    HWND area_;
    Report report_;
};

#pragma GCC diagnostic pop

// Puts `target` in place of the drop targets of `root` and of every window below it, which
// include the engine's own; windows that have it already are left as they are. All or none:
// when a window refuses, every window taken in this call gets back the target it had. False,
// said once on standard error, when they stay as they were.
bool takeOverDrops(HWND root, IDropTarget* target);
// Takes the drop targets off `root` and the windows below it.
void releaseDrops(HWND root);

} // namespace vimlo
