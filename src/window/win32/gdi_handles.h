#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace vimlo {

// One owner per system handle, so every path releases what it obtained.
struct IconDestroyer {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct MemoryDcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};

using ScopedIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDestroyer>;
using ScopedBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;
using ScopedMemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter>;

} // namespace vimlo
