#include "window/win32/win32_menu.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/win32/wide_text.h"

namespace vimlo {
namespace {

// The menus of each of the thread's windows, for the message loop.
std::map<HWND, WindowMenus*>& menusOfWindows() {
    static std::map<HWND, WindowMenus*> menus;
    return menus;
}

struct NamedKey {
    std::string_view name;
    WORD key;
};

// The accelerator's keysym names and their virtual keys; punctuation by the keys that carry
// it on a US layout, which is what the OEM key codes are named after.
constexpr NamedKey namedKeys[] = {
    {"space", VK_SPACE},      {"Tab", VK_TAB},
    {"Return", VK_RETURN},    {"Escape", VK_ESCAPE},
    {"BackSpace", VK_BACK},   {"Delete", VK_DELETE},
    {"Insert", VK_INSERT},    {"Home", VK_HOME},
    {"End", VK_END},          {"Page_Up", VK_PRIOR},
    {"Page_Down", VK_NEXT},   {"Up", VK_UP},
    {"Down", VK_DOWN},        {"Left", VK_LEFT},
    {"Right", VK_RIGHT},      {"plus", VK_OEM_PLUS},
    {"equal", VK_OEM_PLUS},   {"minus", VK_OEM_MINUS},
    {"comma", VK_OEM_COMMA},  {"period", VK_OEM_PERIOD},
    {"semicolon", VK_OEM_1},  {"slash", VK_OEM_2},
    {"grave", VK_OEM_3},      {"bracketleft", VK_OEM_4},
    {"backslash", VK_OEM_5},  {"bracketright", VK_OEM_6},
    {"apostrophe", VK_OEM_7}, {"Print", VK_SNAPSHOT},
    {"Num_Lock", VK_NUMLOCK}, {"Caps_Lock", VK_CAPITAL},
};

std::optional<WORD> virtualKey(const std::string& name) {
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        return static_cast<WORD>(name[0] - 'a' + 'A');
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return static_cast<WORD>(name[0]);
    }
    int number = 0;
    const char* end = name.data() + name.size();
    if (name.size() >= 2 && name[0] == 'F' &&
        std::from_chars(name.data() + 1, end, number).ptr == end && number >= 1 && number <= 24) {
        return static_cast<WORD>(VK_F1 + number - 1);
    }
    for (const NamedKey& known : namedKeys) {
        if (known.name == name) {
            return known.key;
        }
    }
    return std::nullopt;
}

// The accelerator-table form of a shortcut; none for keys or modifiers a table cannot
// hold (the Windows key belongs to the system).
std::optional<ACCEL> tableEntry(const Accelerator& accelerator, UINT commandId) {
    const auto key = virtualKey(accelerator.key);
    if (!key || accelerator.super) {
        return std::nullopt;
    }
    BYTE flags = FVIRTKEY;
    flags |= accelerator.control ? FCONTROL : 0;
    flags |= accelerator.alt ? FALT : 0;
    flags |= accelerator.shift ? FSHIFT : 0;
    return ACCEL{flags, *key, static_cast<WORD>(commandId)};
}

// The item's text as a menu shows it: "&" stands for itself, not for a mnemonic, and the
// shortcut stands after a tab, in the column menus keep for it.
std::wstring itemText(const MenuEntry& entry) {
    std::wstring text;
    for (const wchar_t c : widen(entry.text)) {
        if (c == L'&') {
            text += L"&&";
        } else {
            text += c == L'\t' ? L' ' : c;
        }
    }
    if (entry.accelerator) {
        text += L'\t' + widen(acceleratorLabel(*entry.accelerator));
    }
    return text;
}

// Icons are scaled to the menu's icon size so a large image does not stretch the menu:
// each target pixel averages the source pixels it covers (premultiplied, so transparent
// pixels add no colour), or takes the nearest one when enlarging.
ScopedBitmap menuBitmap(const RgbaImage& image, int size) {
    const std::size_t byteCount = static_cast<std::size_t>(image.width) * image.height * 4;
    if (image.width == 0 || image.height == 0 || image.pixels.size() != byteCount || size < 1) {
        return nullptr;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size; // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    ScopedBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) {
        return nullptr;
    }
    auto* bgra = static_cast<std::uint8_t*>(bits);
    const auto side = static_cast<std::uint64_t>(size);
    for (std::uint64_t ty = 0; ty < side; ++ty) {
        const std::uint64_t y0 = ty * image.height / side;
        const std::uint64_t y1 = std::max(y0 + 1, (ty + 1) * image.height / side);
        for (std::uint64_t tx = 0; tx < side; ++tx) {
            const std::uint64_t x0 = tx * image.width / side;
            const std::uint64_t x1 = std::max(x0 + 1, (tx + 1) * image.width / side);
            std::uint64_t sum[4] = {};
            for (std::uint64_t y = y0; y < y1; ++y) {
                for (std::uint64_t x = x0; x < x1; ++x) {
                    const std::uint8_t* p = &image.pixels[(y * image.width + x) * 4];
                    sum[0] += std::uint64_t{p[2]} * p[3]; // blue
                    sum[1] += std::uint64_t{p[1]} * p[3];
                    sum[2] += std::uint64_t{p[0]} * p[3];
                    sum[3] += p[3];
                }
            }
            const std::uint64_t count = (y1 - y0) * (x1 - x0);
            std::uint8_t* out = &bgra[(ty * side + tx) * 4];
            for (int c = 0; c < 3; ++c) {
                out[c] = static_cast<std::uint8_t>((sum[c] + count * 127) / (count * 255));
            }
            out[3] = static_cast<std::uint8_t>((sum[3] + count / 2) / count);
        }
    }
    return bitmap;
}

} // namespace

// Fills a NativeMenu while walking the model.
class NativeMenuBuilder {
  public:
    explicit NativeMenuBuilder(UINT firstId) { result_.firstId_ = firstId; }

    NativeMenu build(const MenuEntry& menu, NativeMenuKind kind) {
        result_.menu_.reset(kind == NativeMenuKind::Bar ? CreateMenu() : CreatePopupMenu());
        if (!result_.menu_) {
            return std::move(result_);
        }
        fill(result_.menu_.get(), menu);
        if (!table_.empty()) {
            result_.accelerators_.reset(
                CreateAcceleratorTableW(table_.data(), static_cast<int>(table_.size())));
        }
        return std::move(result_);
    }

  private:
    void fill(HMENU native, const MenuEntry& menu) {
        for (const auto& entry : menu.items) {
            append(native, entry);
        }
    }

    void append(HMENU native, const std::shared_ptr<MenuEntry>& entry) {
        if (entry->kind == MenuKind::Predefined) {
            if (entry->action == PredefinedAction::Separator) {
                AppendMenuW(native, MF_SEPARATOR, 0, nullptr);
                return;
            }
            if (!predefinedActionAvailable(entry->action)) {
                return;
            }
        }
        const std::wstring text = itemText(*entry);
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_STRING | MIIM_STATE | MIIM_FTYPE;
        item.fType = MFT_STRING;
        item.dwTypeData = const_cast<wchar_t*>(text.c_str());
        item.fState = entry->enabled ? MFS_ENABLED : MFS_DISABLED;
        if (entry->kind == MenuKind::Check && entry->checked) {
            item.fState |= MFS_CHECKED;
        }
        ScopedMenu submenu;
        if (entry->holdsItems()) {
            submenu.reset(CreatePopupMenu());
            if (!submenu) {
                return;
            }
            fill(submenu.get(), *entry);
            item.fMask |= MIIM_SUBMENU;
            item.hSubMenu = submenu.get();
        } else if (result_.endId() <= lastMenuCommandId) {
            item.fMask |= MIIM_ID;
            item.wID = result_.endId();
            if (entry->accelerator && entry->enabled) {
                if (const auto accel = tableEntry(*entry->accelerator, item.wID)) {
                    table_.push_back(*accel);
                }
            }
            result_.entries_.push_back(entry);
        } else {
            item.fState = MFS_DISABLED;
        }
        if (entry->kind == MenuKind::Icon && entry->icon) {
            if (ScopedBitmap bitmap = menuBitmap(entry->icon->image(), iconSize())) {
                item.fMask |= MIIM_BITMAP;
                item.hbmpItem = bitmap.get();
                result_.bitmaps_.push_back(std::move(bitmap));
            }
        }
        if (InsertMenuItemW(native, GetMenuItemCount(native), TRUE, &item)) {
            // The parent menu destroys its submenus with itself.
            (void)submenu.release();
        }
    }

    static int iconSize() {
        const int size = GetSystemMetrics(SM_CXSMICON);
        return size > 0 ? size : 16;
    }

    NativeMenu result_;
    std::vector<ACCEL> table_;
};

NativeMenu NativeMenu::build(const MenuEntry& menu, NativeMenuKind kind, UINT firstId) {
    return NativeMenuBuilder(firstId).build(menu, kind);
}

std::shared_ptr<MenuEntry> NativeMenu::entryFor(UINT commandId) const {
    if (commandId < firstId_ || commandId >= endId()) {
        return nullptr;
    }
    return entries_[commandId - firstId_].lock();
}

WindowMenus::WindowMenus(HWND window, MenuActions actions)
    : window_(window), actions_(std::move(actions)) {
    menusOfWindows()[window_] = this;
}

WindowMenus::~WindowMenus() {
    setBar(nullptr);
    if (const auto found = menusOfWindows().find(window_);
        found != menusOfWindows().end() && found->second == this) {
        menusOfWindows().erase(found);
    }
}

void WindowMenus::setBar(std::shared_ptr<MenuEntry> menu) {
    barModel_ = std::move(menu);
    refresh();
}

void WindowMenus::refresh() {
    if (!IsWindow(window_)) {
        // A window destroys the bar it shows with itself.
        if (barMenu_) {
            barMenu_->forgetMenu();
        }
        barMenu_.reset();
        return;
    }
    std::optional<NativeMenu> built;
    if (barModel_) {
        // Ids keep rising from one build to the next, so a command the old bar posted just
        // before a rebuild cannot name an item of the new one.
        if (nextId_ > lastMenuCommandId / 2) {
            nextId_ = 1;
        }
        built = NativeMenu::build(*barModel_, NativeMenuKind::Bar, nextId_);
        nextId_ = built->endId();
    }
    SetMenu(window_, built ? built->handle() : nullptr);
    DrawMenuBar(window_);
    barMenu_ = std::move(built);
}

void WindowMenus::popup(const std::shared_ptr<MenuEntry>& menu, std::optional<POINT> clientPoint) {
    if (!menu || !IsWindow(window_)) {
        return;
    }
    POINT at{};
    if (clientPoint) {
        at = *clientPoint;
        ClientToScreen(window_, &at);
    } else {
        GetCursorPos(&at);
    }
    std::shared_ptr<MenuEntry> chosen;
    {
        const NativeMenu shown = NativeMenu::build(*menu, NativeMenuKind::Popup);
        if (!shown.handle()) {
            return;
        }
        // TPM_RETURNCMD: the choice is resolved against this popup's own ids while they
        // exist, and no WM_COMMAND of a popup can be mistaken for one of the bar.
        const BOOL command = TrackPopupMenuEx(
            shown.handle(), TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x,
            at.y, window_, nullptr);
        chosen = shown.entryFor(static_cast<UINT>(command));
    }
    if (chosen) {
        act(chosen);
    }
}

bool WindowMenus::translateAccelerator(MSG& message) const {
    if (!barMenu_ || !barMenu_->accelerators() || !IsWindow(window_)) {
        return false;
    }
    return TranslateAcceleratorW(window_, barMenu_->accelerators(), &message) != 0;
}

bool WindowMenus::handleCommand(WPARAM wParam, LPARAM lParam) {
    // Menus send 0 and accelerators 1 in the high word, both without a control handle;
    // anything else is a control's notification.
    if (lParam != 0 || HIWORD(wParam) > 1) {
        return false;
    }
    const std::shared_ptr<MenuEntry> entry = entryFor(LOWORD(wParam));
    return entry && act(entry);
}

std::shared_ptr<MenuEntry> WindowMenus::entryFor(UINT commandId) const {
    return barMenu_ ? barMenu_->entryFor(commandId) : nullptr;
}

bool WindowMenus::act(const std::shared_ptr<MenuEntry>& entry) {
    if (!entry->enabled) {
        return false;
    }
    // A copy: an action may close the window, and with it this object.
    const MenuActions actions = actions_;
    if (entry->kind == MenuKind::Predefined) {
        actions.predefined(*entry);
        return true;
    }
    if (entry->kind == MenuKind::Check) {
        entry->checked = !entry->checked;
        if (barModel_ && barModel_->contains(entry.get())) {
            refresh();
        }
    }
    actions.activated(*entry);
    return true;
}

bool translateWindowShortcut(MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) {
        return false;
    }
    const auto found = menusOfWindows().find(GetAncestor(message.hwnd, GA_ROOT));
    return found != menusOfWindows().end() && found->second->translateAccelerator(message);
}

} // namespace vimlo
