/*
 * Ties Win32 handles to unique_ptr with the matching release call for each kind, so ownership
 * moves but is never shared. An empty pointer skips its deleter, so a failed creation needs no
 * special case.
 */
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace vimlo {

// One owner per system handle, so every path releases what it obtained.
struct IconDestroyer {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
// A bitmap must not be selected into a device context when this runs.
struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
// For contexts from CreateCompatibleDC; those from GetDC need ReleaseDC instead.
struct MemoryDcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
struct MenuDestroyer {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
struct AcceleratorTableDestroyer {
    void operator()(HACCEL table) const { DestroyAcceleratorTable(table); }
};

using ScopedIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDestroyer>;
using ScopedBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;
using ScopedMemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter>;
using ScopedMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDestroyer>;
using ScopedAcceleratorTable =
    std::unique_ptr<std::remove_pointer_t<HACCEL>, AcceleratorTableDestroyer>;

} // namespace vimlo
