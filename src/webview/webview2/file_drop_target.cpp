#include "webview/webview2/file_drop_target.h"

#include <ole2.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/win32/wide_text.h"

namespace vimlo {
namespace {

std::vector<std::string> droppedPaths(IDataObject* data) {
    std::vector<std::string> paths;
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (data == nullptr || FAILED(data->GetData(&format, &medium))) {
        return paths;
    }
    if (auto* drop = static_cast<HDROP>(GlobalLock(medium.hGlobal))) {
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
            DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
            paths.push_back(narrow(path));
        }
        GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    return paths;
}

BOOL CALLBACK revokeAndRegister(HWND window, LPARAM target) {
    RevokeDragDrop(window);
    RegisterDragDrop(window, reinterpret_cast<IDropTarget*>(target));
    return TRUE;
}

BOOL CALLBACK revoke(HWND window, LPARAM) {
    RevokeDragDrop(window);
    return TRUE;
}

} // namespace

ComPtr<IDropTarget> FileDropTarget::make(HWND area, Report report) {
    return ComPtr<IDropTarget>::adopt(new FileDropTarget(area, std::move(report)));
}

HRESULT STDMETHODCALLTYPE FileDropTarget::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE FileDropTarget::AddRef() {
    return ++references_;
}

ULONG STDMETHODCALLTYPE FileDropTarget::Release() {
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

PhysicalPosition FileDropTarget::position(POINTL point) const {
    POINT client{point.x, point.y};
    ScreenToClient(area_, &client);
    return {client.x, client.y};
}

HRESULT STDMETHODCALLTYPE FileDropTarget::DragEnter(IDataObject* data, DWORD, POINTL point,
                                                    DWORD* effect) {
    *effect = DROPEFFECT_COPY;
    report_(FileDrag::Enter, droppedPaths(data), position(point));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FileDropTarget::DragOver(DWORD, POINTL point, DWORD* effect) {
    *effect = DROPEFFECT_COPY;
    report_(FileDrag::Over, {}, position(point));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FileDropTarget::DragLeave() {
    report_(FileDrag::Leave, {}, {});
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FileDropTarget::Drop(IDataObject* data, DWORD, POINTL point,
                                               DWORD* effect) {
    *effect = DROPEFFECT_COPY;
    report_(FileDrag::Drop, droppedPaths(data), position(point));
    return S_OK;
}

void takeOverDrops(HWND root, IDropTarget* target) {
    revokeAndRegister(root, reinterpret_cast<LPARAM>(target));
    EnumChildWindows(root, revokeAndRegister, reinterpret_cast<LPARAM>(target));
}

void releaseDrops(HWND root) {
    revoke(root, 0);
    EnumChildWindows(root, revoke, 0);
}

} // namespace vimlo
