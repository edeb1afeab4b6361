/*
 * Puts the host's own OLE drop target on the web view's windows and turns the drag calls into
 * reports. takeOverDrops lists the root and its descendants, checks that this thread owns them
 * all, then swaps each target and rolls back if one refuses. From then on OLE calls the
 * FileDropTarget methods, which read paths from the data object, convert the point to client
 * pixels and call the report function. releaseDrops takes the targets off again.
 */
#include "webview/webview2/file_drop_target.h"

#include <ole2.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/fatal_handlers.h"
#include "platform/win32/wide_text.h"

namespace vimlo {
namespace {

// Paths of the dragged files as narrowed text. Empty when there is no data object or it offers no
// file list, such as a drag of plain text.
std::vector<std::string> droppedPaths(IDataObject* data) {
    std::vector<std::string> paths;
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (data == nullptr || FAILED(data->GetData(&format, &medium))) {
        return paths;
    }
    if (auto* drop = static_cast<HDROP>(GlobalLock(medium.hGlobal))) {
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            // The first call returns the length without the terminator, the second needs room for
            // it. A path of 8 characters gets a string of 8 and a stated size of 9; the final null
            // lands on the string's own terminator.
            std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
            DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
            paths.push_back(narrow(path));
        }
        GlobalUnlock(medium.hGlobal);
    }
    // Needed after each successful GetData, even when the lock failed, or the medium would leak.
    ReleaseStgMedium(&medium);
    return paths;
}

struct Windows {
    std::vector<HWND> all;
};

// Returning TRUE keeps the enumeration going. EnumChildWindows also visits children of children,
// so no recursion is needed.
BOOL CALLBACK collect(HWND window, LPARAM into) noexcept {
    reinterpret_cast<Windows*>(into)->all.push_back(window);
    return TRUE;
}

// The root and every window below it.
std::vector<HWND> windowsFrom(HWND root) {
    Windows found{{root}};
    EnumChildWindows(root, collect, reinterpret_cast<LPARAM>(&found));
    return found.all;
}

// The engine's windows are not documented: some may belong to another process, whose drop
// targets this process cannot replace.
bool ownedByThisThread(HWND window) {
    DWORD process = 0;
    return GetWindowThreadProcessId(window, &process) == GetCurrentThreadId() &&
           process == GetCurrentProcessId();
}

// The target a window has: OLE keeps it, with a reference of its own, in this property.
ComPtr<IDropTarget> registeredDropTarget(HWND window) {
    auto* target = static_cast<IDropTarget*>(GetPropW(window, L"OleDropTargetInterface"));
    return target != nullptr ? ComPtr<IDropTarget>::share(target) : ComPtr<IDropTarget>{};
}

// The flag is shared by the whole process: later failures still return false from takeOverDrops
// but print nothing.
void reportNoTakeover(const char* why) {
    static bool reported = false;
    if (!reported) {
        reported = true;
        std::fprintf(stderr,
                     "web view: the engine's windows keep their own file drops (%s); pages see "
                     "no drag events of the host\n",
                     why);
    }
}

} // namespace

ComPtr<IDropTarget> FileDropTarget::make(HWND area, Report report) {
    return ComPtr<IDropTarget>::adopt(new FileDropTarget(area, std::move(report)));
}

PhysicalPosition FileDropTarget::position(POINTL point) const {
    // OLE gives screen coordinates. With the client area's corner at screen (100, 50), the point
    // (130, 70) becomes (30, 20).
    POINT client{point.x, point.y};
    ScreenToClient(area_, &client);
    return {client.x, client.y};
}

HRESULT STDMETHODCALLTYPE FileDropTarget::DragEnter(IDataObject* data, DWORD, POINTL point,
                                                    DWORD* effect) noexcept try {
    *effect = DROPEFFECT_COPY;
    // A drag without files is reported too, with an empty list.
    report_(FileDrag::Enter, droppedPaths(data), position(point));
    return S_OK;
} catch (...) {
    failOnCaughtException();
}

HRESULT STDMETHODCALLTYPE FileDropTarget::DragOver(DWORD, POINTL point, DWORD* effect) noexcept
    try {
    *effect = DROPEFFECT_COPY;
    // Carries no paths; a receiver that needs them during the drag must keep those from Enter.
    report_(FileDrag::Over, {}, position(point));
    return S_OK;
} catch (...) {
    failOnCaughtException();
}

HRESULT STDMETHODCALLTYPE FileDropTarget::DragLeave() noexcept try {
    report_(FileDrag::Leave, {}, {});
    return S_OK;
} catch (...) {
    failOnCaughtException();
}

HRESULT STDMETHODCALLTYPE FileDropTarget::Drop(IDataObject* data, DWORD, POINTL point,
                                               DWORD* effect) noexcept try {
    *effect = DROPEFFECT_COPY;
    report_(FileDrag::Drop, droppedPaths(data), position(point));
    return S_OK;
} catch (...) {
    failOnCaughtException();
}

bool takeOverDrops(HWND root, IDropTarget* target) {
    const std::vector<HWND> windows = windowsFrom(root);
    // Checked before anything is changed, so this failure needs no rollback.
    if (!std::ranges::all_of(windows, ownedByThisThread)) {
        reportNoTakeover("a window of the engine belongs to another thread or process");
        return false;
    }
    // Each window taken in this call, with the target it had (none when it had none) and
    // whether ours is on it yet.
    struct Taken {
        HWND window;
        ComPtr<IDropTarget> had;
        bool ours;
    };
    std::vector<Taken> taken;
    bool failed = false;
    for (HWND window : windows) {
        // Must be read before the revoke, which removes OLE's registration and its reference. The
        // reference in had keeps the old target alive for a rollback.
        ComPtr<IDropTarget> had = registeredDropTarget(window);
        if (had.get() == target) {
            continue; // taken by an earlier call
        }
        // RegisterDragDrop refuses a window that already has a target, so the old one goes first.
        // Having had none is no failure.
        const HRESULT revoked = RevokeDragDrop(window);
        if (FAILED(revoked) && revoked != DRAGDROP_E_NOTREGISTERED) {
            failed = true;
            break;
        }
        // Recorded before registering, so that a window whose registration fails also gets its old
        // target back.
        taken.push_back(
            {window, SUCCEEDED(revoked) ? std::move(had) : ComPtr<IDropTarget>{}, false});
        if (FAILED(RegisterDragDrop(window, target))) {
            failed = true;
            break;
        }
        taken.back().ours = true;
    }
    if (!failed) {
        return true;
    }
    // Never half a takeover: every window taken here gets back what it had.
    for (auto step = taken.rbegin(); step != taken.rend(); ++step) {
        // If the second of three windows refuses, the first has ours removed and its old target
        // restored, the second only gets its old target back, and the third was never touched.
        if (step->ours) {
            RevokeDragDrop(step->window);
        }
        if (step->had) {
            RegisterDragDrop(step->window, step->had.get());
        }
    }
    reportNoTakeover("a window refused the host's drop target");
    return false;
}

// Lists the windows afresh, so ones created since the takeover are included. It revokes whatever
// target is registered, does not put earlier ones back, and ignores windows that have none.
void releaseDrops(HWND root) {
    for (HWND window : windowsFrom(root)) {
        RevokeDragDrop(window);
    }
}

} // namespace vimlo
