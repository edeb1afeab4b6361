// Native menus built from the portable model, read back through the Win32 menu API, and
// driven as a user would: accelerators, commands, popups.
#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/wide_text.h"
#include "ports/image_resource.h"
#include "window/win32/win32_menu.h"

namespace vimlo {
namespace {

// Builds portable menu trees, turns them into native menus and checks the result by reading the
// handles back through the Win32 API. The MenuTest fixture owns one hidden window and its
// WindowMenus, whose callbacks append entry ids to activated_ and predefined_ for the tests to
// compare. Commands travel from the window procedure through the global commandTarget into
// handleCommand, so that pointer has to be set while a test sends commands and cleared before the
// window is torn down. Popup tests block in a modal loop, so a timer callback presses the keys and
// leaves what it saw in globals.
std::shared_ptr<MenuEntry> entry(MenuKind kind, std::string id, std::string text = {}) {
    auto made = std::make_shared<MenuEntry>();
    made->kind = kind;
    made->id = std::move(id);
    made->text = std::move(text);
    return made;
}

// The id is made from the text, so "Copy" gets the id "predefined-Copy". CommandsActOnTheirEntry
// compares against an id of this form, so the prefix can't change alone.
std::shared_ptr<MenuEntry> predefined(PredefinedAction action, std::string text) {
    auto made = entry(MenuKind::Predefined, "predefined-" + text, text);
    made->action = action;
    return made;
}

// Appends: the insert position is the size at the time of the call, so repeated calls keep their
// order, as the shortcut loop needs when it adds one item at a time.
void add(MenuEntry& menu, std::vector<std::shared_ptr<MenuEntry>> items) {
    insertMenuItems(menu, menu.items.size(), items);
}

// Pixels are four bytes in red, green, blue, alpha order, row after row without padding. A 32 x 32
// image is 1024 pixels, or 4096 bytes.
RgbaImage solidImage(std::uint32_t width, std::uint32_t height, std::array<std::uint8_t, 4> rgba) {
    RgbaImage image{width, height, {}};
    for (std::uint32_t i = 0; i < width * height; ++i) {
        image.pixels.insert(image.pixels.end(), rgba.begin(), rgba.end());
    }
    return image;
}

// What one native item shows.
struct NativeItem {
    std::wstring text;
    UINT type = 0;
    UINT state = 0;
    UINT id = 0;
    // The submenu and bitmap handles are borrowed; reading a menu frees nothing. The release test
    // keeps them past the menu's life on purpose, to see that they have died.
    HMENU submenu = nullptr;
    HBITMAP bitmap = nullptr;
};

// Items are read by position, so separators are included and the result is in display order.
// GetMenuItemCount gives -1 for an invalid handle, which ends the loop at once and yields an empty
// list.
std::vector<NativeItem> readMenu(HMENU menu) {
    std::vector<NativeItem> items;
    for (int index = 0; index < GetMenuItemCount(menu); ++index) {
        std::array<wchar_t, 256> text{};
        // Set up afresh for each item because the call writes the text's length back into cch.
        // Reusing the structure would make one item's length the buffer size for the next.
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STRING | MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_BITMAP;
        info.dwTypeData = text.data();
        info.cch = static_cast<UINT>(text.size());
        EXPECT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(index), TRUE, &info));
        items.push_back(
            {text.data(), info.fType, info.fState, info.wID, info.hSubMenu, info.hbmpItem});
    }
    return items;
}

// A top-level window whose WM_COMMAND goes to the menus under test, as the program's
// window procedure forwards it.
WindowMenus* commandTarget = nullptr;

// Every window from makeWindow shares this procedure and therefore the one commandTarget. When
// handleCommand returns false, the message still goes on to DefWindowProcW.
LRESULT CALLBACK testWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && commandTarget && commandTarget->handleCommand(wParam, lParam)) {
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND makeWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = testWindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"menu-test-window";
    // The class stays registered for the life of the process. Later calls fail because the name is
    // taken, and the window is then created from the first registration, so the result isn't
    // checked.
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"menu-test-window", L"menus", WS_OVERLAPPEDWINDOW, 100, 100,
                                  400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    return window;
}

// A window, its menus and a record of what the menus did.
class MenuTest : public testing::Test {
  protected:
    // If the window can't be made, the assertion leaves before menus_ and commandTarget are set,
    // and both stay null. TearDown copes with that state.
    void SetUp() override {
        window_ = makeWindow();
        ASSERT_NE(window_, nullptr);
        // The first callback records items meant for the page, the second predefined ones. Both
        // hold the fixture's this pointer, so menus_ must not outlive the fixture.
        menus_ = std::make_unique<WindowMenus>(
            window_, MenuActions{[this](const MenuEntry& e) { activated_.push_back(e.id); },
                                 [this](const MenuEntry& e) { predefined_.push_back(e.id); }});
        commandTarget = menus_.get();
    }
    // The order matters: commandTarget is cleared first so that no message can reach destroyed
    // menus, and the menus go while their window still exists. A test that destroys the window
    // itself sets window_ to null, so that it isn't destroyed a second time here.
    void TearDown() override {
        commandTarget = nullptr;
        menus_.reset();
        DestroyWindow(window_);
    }

    // The bar's command id of `item`, found by its text in the window's menu.
    UINT idOf(HMENU menu, const std::wstring& text) {
        for (const NativeItem& item : readMenu(menu)) {
            // An accelerator follows the label after a tab, so "Save" has to match
            // "Save\tCtrl+Shift+S". Including the tab in the prefix keeps "Save" from matching
            // "Save All\tCtrl+Shift+S".
            if (item.text == text || item.text.starts_with(text + L"\t")) {
                return item.id;
            }
            if (item.submenu) {
                // Zero means not found, so the search goes on to the next item of this level. The
                // search is depth first, and the first match wins.
                if (const UINT found = idOf(item.submenu, text)) {
                    return found;
                }
            }
        }
        return 0;
    }

    HWND window_ = nullptr;
    std::unique_ptr<WindowMenus> menus_;
    std::vector<std::string> activated_;
    std::vector<std::string> predefined_;
};

// A bar with an item of every kind.
struct SampleMenu {
    // Each entry is kept as a member as well as in the tree, so a test can change the model after
    // setBar and compare entries by identity. The initialisers run before the constructor body,
    // which links them.
    std::shared_ptr<MenuEntry> bar = entry(MenuKind::Menu, "bar");
    std::shared_ptr<MenuEntry> file = entry(MenuKind::Submenu, "file", "File & Folders");
    std::shared_ptr<MenuEntry> save = entry(MenuKind::Normal, "save", "Save");
    std::shared_ptr<MenuEntry> wrap = entry(MenuKind::Check, "wrap", "Wrap");
    std::shared_ptr<MenuEntry> locked = entry(MenuKind::Normal, "locked", "Locked");
    std::shared_ptr<MenuEntry> picture = entry(MenuKind::Icon, "picture", "Picture");
    std::shared_ptr<MenuEntry> recent = entry(MenuKind::Submenu, "recent", "Recent");
    std::shared_ptr<MenuEntry> first = entry(MenuKind::Normal, "first", "First");
    std::shared_ptr<MenuEntry> copy = predefined(PredefinedAction::Copy, "Copy");
    std::shared_ptr<MenuEntry> hide = predefined(PredefinedAction::Hide, "Hide");
    std::shared_ptr<MenuEntry> separator = predefined(PredefinedAction::Separator, "");
    std::shared_ptr<MenuEntry> quit = predefined(PredefinedAction::Quit, "Quit Zorvel Vimlo");

    SampleMenu() {
        save->accelerator = parseAccelerator("CmdOrCtrl+Shift+S");
        wrap->checked = true;
        locked->enabled = false;
        locked->accelerator = parseAccelerator("Ctrl+L");
        picture->icon = std::make_shared<ImageResource>(solidImage(32, 32, {0, 0, 255, 128}));
        add(*recent, {first});
        // Tests rely on these positions: save is 0, locked 2, picture 3 and recent 4. Hide is left
        // out of the native menu, so nine entries show as eight items, and only the ones after
        // Hide move up.
        add(*file, {save, wrap, locked, picture, recent, separator, copy, hide, quit});
        add(*bar, {file});
    }
};

TEST_F(MenuTest, TheBarShowsEveryKindOfItem) {
    SampleMenu sample;
    menus_->setBar(sample.bar);
    const HMENU bar = GetMenu(window_);
    ASSERT_NE(bar, nullptr);
    const std::vector<NativeItem> top = readMenu(bar);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].text, L"File && Folders") << "& is shown, not taken as a mnemonic";
    ASSERT_NE(top[0].submenu, nullptr);

    struct Expected {
        std::wstring text;
        std::shared_ptr<MenuEntry> entry;
        bool separator = false;
        bool checked = false;
        bool disabled = false;
        bool submenu = false;
        bool bitmap = false;
    };
    // The flags are positional after the entry: separator, checked, disabled, submenu, bitmap. A
    // null entry skips the id check for that row, as for Recent, whose child is checked separately
    // below.
    const std::vector<Expected> expected = {
        {L"Save\tCtrl+Shift+S", sample.save},
        {L"Wrap", sample.wrap, false, true},
        {L"Locked\tCtrl+L", sample.locked, false, false, true},
        {L"Picture", sample.picture, false, false, false, false, true},
        {L"Recent", nullptr, false, false, false, true},
        {L"", nullptr, true},
        {L"Copy", sample.copy},
        // Hide belongs to macOS and is not shown.
        {L"Quit Zorvel Vimlo", sample.quit},
    };
    const std::vector<NativeItem> file = readMenu(top[0].submenu);
    ASSERT_EQ(file.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& want = expected[i];
        const NativeItem& got = file[i];
        SCOPED_TRACE(narrow(want.text));
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ((got.type & MFT_SEPARATOR) != 0, want.separator);
        EXPECT_EQ((got.state & MFS_CHECKED) != 0, want.checked);
        // A separator can't be chosen, so whether the system marks it disabled is of no interest.
        if (!want.separator) {
            EXPECT_EQ((got.state & MFS_DISABLED) != 0, want.disabled);
        }
        EXPECT_EQ(got.submenu != nullptr, want.submenu);
        EXPECT_EQ(got.bitmap != nullptr, want.bitmap);
        if (want.entry) {
            EXPECT_EQ(menus_->entryFor(got.id), want.entry) << "the id names its entry";
        }
    }
    const std::vector<NativeItem> recent = readMenu(file[4].submenu);
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0].text, L"First");
    EXPECT_EQ(menus_->entryFor(recent[0].id), sample.first);
}

TEST_F(MenuTest, IconsArePremultipliedAtTheSmallIconSize) {
    // Left half opaque red, right half half-transparent blue, 4 pixels per side of the
    // small icon, so averaging keeps the halves apart.
    const int side = GetSystemMetrics(SM_CXSMICON);
    ASSERT_GT(side, 0);
    // Each icon pixel covers a 4 x 4 block of the source. With a side of 16 the image is 64 x 64
    // and the colours meet at x = 32, exactly between icon columns 7 and 8.
    RgbaImage image = solidImage(std::uint32_t(side) * 4, std::uint32_t(side) * 4, {0, 0, 0, 0});
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const std::array<std::uint8_t, 4> rgba =
                x < image.width / 2 ? std::array<std::uint8_t, 4>{255, 0, 0, 255}
                                    : std::array<std::uint8_t, 4>{0, 0, 255, 128};
            std::copy(rgba.begin(), rgba.end(), image.pixels.begin() + (y * image.width + x) * 4);
        }
    }
    auto popup = entry(MenuKind::Menu, "popup");
    auto icon = entry(MenuKind::Icon, "icon", "Icon");
    icon->icon = std::make_shared<ImageResource>(std::move(image));
    add(*popup, {icon});
    const NativeMenu built = NativeMenu::build(*popup, NativeMenuKind::Popup);
    const std::vector<NativeItem> items = readMenu(built.handle());
    ASSERT_EQ(items.size(), 1u);
    ASSERT_NE(items[0].bitmap, nullptr);

    DIBSECTION dib{};
    // GetObjectW fills a whole DIBSECTION only for a bitmap made as a DIB section; for others it
    // returns the smaller size of a BITMAP. The assertion therefore has to come before bmBits is
    // read.
    ASSERT_EQ(GetObjectW(items[0].bitmap, sizeof(dib), &dib), int(sizeof(dib)));
    EXPECT_EQ(dib.dsBm.bmWidth, side);
    EXPECT_EQ(dib.dsBm.bmHeight, side);
    EXPECT_EQ(dib.dsBm.bmBitsPixel, 32);
    const auto* bgra = static_cast<const std::uint8_t*>(dib.dsBm.bmBits);
    // Rows from the top; blue, green, red, alpha.
    const auto pixel = [&](int x, int y) {
        const std::uint8_t* p = bgra + (y * side + x) * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    // Premultiplying leaves opaque red at 255. The blue becomes 255 * 128 / 255 = 128 with alpha
    // 128; without premultiplying, its first byte would still be 255.
    EXPECT_EQ(pixel(0, 0), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(pixel(side - 1, side - 1), (std::array<int, 4>{128, 0, 0, 128}));
}

TEST_F(MenuTest, ItemsPastTheLastCommandIdShowDisabled) {
    auto popup = entry(MenuKind::Menu, "popup");
    add(*popup, {entry(MenuKind::Normal, "a", "A"), entry(MenuKind::Normal, "b", "B"),
                 entry(MenuKind::Normal, "c", "C")});
    // Starting one below the last id leaves two ids, which A and B take. C gets none: it still
    // shows, but disabled, and its id resolves to no entry.
    const NativeMenu built =
        NativeMenu::build(*popup, NativeMenuKind::Popup, lastMenuCommandId - 1);
    const std::vector<NativeItem> items = readMenu(built.handle());
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(built.entryFor(items[0].id), popup->items[0]);
    EXPECT_EQ(built.entryFor(items[1].id), popup->items[1]);
    EXPECT_TRUE(items[2].state & MFS_DISABLED);
    EXPECT_EQ(built.entryFor(items[2].id), nullptr);
}

// Key state for TranslateAcceleratorW, which reads the modifiers from the thread's state.
void holdModifiers(bool control, bool alt, bool shift) {
    std::array<BYTE, 256> keys{};
    keys[VK_CONTROL] = control ? 0x80 : 0;
    keys[VK_MENU] = alt ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys.data());
}

TEST_F(MenuTest, AcceleratorsReachTheirEntry) {
    auto bar = entry(MenuKind::Menu, "bar");
    auto edit = entry(MenuKind::Submenu, "edit", "Edit");
    struct Shortcut {
        std::string id;
        const char* accelerator;
        bool enabled;
    };
    // Two shortcuts share the S key, so the modifiers must match exactly for each to reach its own
    // entry. Super+K has to parse like the others, although no key press below reaches it.
    const std::vector<Shortcut> shortcuts = {
        {"save-as", "CmdOrCtrl+Shift+S", true},
        {"save", "Ctrl+S", true},
        {"reload", "F5", true},
        {"zoom", "Alt+Plus", true},
        {"bracket", "Ctrl+[", true},
        {"delete", "Delete", false},
        {"system", "Super+K", true},
    };
    for (const Shortcut& shortcut : shortcuts) {
        auto item = entry(MenuKind::Normal, shortcut.id, shortcut.id);
        item->accelerator = parseAccelerator(shortcut.accelerator);
        ASSERT_TRUE(item->accelerator) << shortcut.accelerator;
        item->enabled = shortcut.enabled;
        add(*edit, {item});
    }
    add(*bar, {edit});
    menus_->setBar(bar);

    struct Press {
        WORD key;
        bool control, alt, shift;
        const char* activates; // nullptr: no item
    };
    const std::vector<Press> presses = {
        {'S', true, false, true, "save-as"},       {'S', true, false, false, "save"},
        {'S', false, false, false, nullptr},       {VK_F5, false, false, false, "reload"},
        {VK_OEM_PLUS, false, true, false, "zoom"}, {VK_OEM_4, true, false, false, "bracket"},
        {VK_DELETE, false, false, false, nullptr}, // disabled
        {'K', false, false, false, nullptr},       // the Windows key is not in the table
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(std::string(press.activates ? press.activates : "nothing") + " by key " +
                     std::to_string(press.key));
        activated_.clear();
        holdModifiers(press.control, press.alt, press.shift);
        // Windows reports a key pressed with Alt as WM_SYSKEYDOWN, so the Alt case uses that
        // message. The 1 in lParam is the repeat count.
        MSG message{window_,   press.alt ? UINT(WM_SYSKEYDOWN) : UINT(WM_KEYDOWN),
                    press.key, 0x00000001,
                    0,         {}};
        if (press.alt) {
            message.lParam |= 0x20000000; // the context code of a key with Alt down
        }
        // Nothing pumps messages between this call and the checks, so the command must already
        // have run when it returns.
        const bool translated = menus_->translateAccelerator(message);
        EXPECT_EQ(translated, press.activates != nullptr);
        if (press.activates) {
            EXPECT_EQ(activated_, std::vector<std::string>{press.activates});
        } else {
            EXPECT_TRUE(activated_.empty());
        }
    }
    holdModifiers(false, false, false);
}

// The message loop hands every message over; only a key-down meant for the window or a
// window inside it (the web view's) may become the window's command.
TEST_F(MenuTest, TheLoopsShortcutsGoToTheWindowTheKeyWasFor) {
    auto bar = entry(MenuKind::Menu, "bar");
    auto file = entry(MenuKind::Submenu, "file", "File");
    auto open = entry(MenuKind::Normal, "open", "Open");
    open->accelerator = parseAccelerator("CmdOrCtrl+O");
    add(*file, {open});
    add(*bar, {file});
    menus_->setBar(bar);
    // The children form a chain, window_ to inner to innermost, so the lookup has to climb more
    // than one parent. They are destroyed along with window_, while the second top-level window
    // needs its own DestroyWindow.
    HWND inner = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, window_, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    HWND innermost = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, inner, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
    HWND other = makeWindow();
    ASSERT_TRUE(inner && innermost && other);

    struct Case {
        const char* what;
        HWND to;
        UINT message;
        bool activates;
    };
    const std::vector<Case> cases = {
        {"the window", window_, WM_KEYDOWN, true},
        {"a window two levels inside", innermost, WM_KEYDOWN, true},
        {"the key's release", innermost, WM_KEYUP, false},
        {"the character", innermost, WM_CHAR, false},
        {"another top-level window", other, WM_KEYDOWN, false},
        {"a thread message", nullptr, WM_KEYDOWN, false},
    };
    // Ctrl is held for every case, so the ones that must not activate differ only in the target
    // window or the message.
    holdModifiers(true, false, false);
    for (const Case& sent : cases) {
        SCOPED_TRACE(sent.what);
        activated_.clear();
        MSG message{sent.to, sent.message, 'O', 0x00000001, 0, {}};
        EXPECT_EQ(translateWindowShortcut(message), sent.activates);
        EXPECT_EQ(activated_.size(), sent.activates ? 1U : 0U);
    }
    // The windows stay alive here, so the message below still has a valid target and only the
    // menus are gone.
    menus_.reset();
    commandTarget = nullptr;
    MSG afterwards{innermost, WM_KEYDOWN, 'O', 0x00000001, 0, {}};
    EXPECT_FALSE(translateWindowShortcut(afterwards)) << "menus that are gone";
    holdModifiers(false, false, false);
    DestroyWindow(other);
}

TEST_F(MenuTest, CommandsActOnTheirEntry) {
    SampleMenu sample;
    menus_->setBar(sample.bar);
    const HMENU bar = GetMenu(window_);

    // A zero high word and a zero lParam are what a menu choice looks like. SendMessageW returns
    // after the window procedure has run, so the record can be checked at once.
    SendMessageW(window_, WM_COMMAND, MAKEWPARAM(idOf(bar, L"Save"), 0), 0);
    EXPECT_EQ(activated_, std::vector<std::string>{"save"});

    // A check item flips in the model first, and the rebuilt bar shows it.
    activated_.clear();
    // The bar is fetched again for each command because a command may rebuild it, which makes
    // earlier handles and ids stale.
    SendMessageW(window_, WM_COMMAND, MAKEWPARAM(idOf(GetMenu(window_), L"Wrap"), 0), 0);
    EXPECT_EQ(activated_, std::vector<std::string>{"wrap"});
    EXPECT_FALSE(sample.wrap->checked);
    const UINT wrapId = idOf(GetMenu(window_), L"Wrap");
    // For a missing item GetMenuState returns -1, which has the checked bit set, so this also
    // fails if the item isn't found.
    EXPECT_EQ(GetMenuState(GetMenu(window_), wrapId, MF_BYCOMMAND) & MF_CHECKED, 0u);

    // Predefined items go to the window's owner, not to the page.
    activated_.clear();
    SendMessageW(window_, WM_COMMAND, MAKEWPARAM(idOf(GetMenu(window_), L"Quit Zorvel Vimlo"), 0),
                 0);
    EXPECT_TRUE(activated_.empty());
    EXPECT_EQ(predefined_, std::vector<std::string>{"predefined-Quit Zorvel Vimlo"});

    // Disabled items, unknown ids and a control's notification do nothing.
    predefined_.clear();
    EXPECT_FALSE(menus_->handleCommand(MAKEWPARAM(idOf(GetMenu(window_), L"Locked"), 0), 0));
    EXPECT_FALSE(menus_->handleCommand(MAKEWPARAM(0xFFF0, 0), 0));
    // BN_CLICKED is 0, so this wParam equals that of a real choice of Save. Only the window handle
    // in lParam marks it as a control's notification.
    EXPECT_FALSE(menus_->handleCommand(MAKEWPARAM(idOf(GetMenu(window_), L"Save"), BN_CLICKED),
                                       reinterpret_cast<LPARAM>(window_)));
    EXPECT_TRUE(activated_.empty());
    EXPECT_TRUE(predefined_.empty());
}

TEST_F(MenuTest, AnIdOfAClosedOrReplacedEntryResolvesToNothing) {
    SampleMenu sample;
    menus_->setBar(sample.bar);
    const UINT saveId = idOf(GetMenu(window_), L"Save");
    ASSERT_EQ(menus_->entryFor(saveId), sample.save);

    // The page removes the item and closes it while the bar still shows it.
    removeMenuItem(*sample.file, 0);
    // The tree has already let go of the entry, so this drops the test's own last reference. The
    // id can then resolve to nothing only if the menus don't keep the entry alive.
    sample.save.reset();
    EXPECT_EQ(menus_->entryFor(saveId), nullptr);
    EXPECT_FALSE(menus_->handleCommand(MAKEWPARAM(saveId, 0), 0));
    EXPECT_TRUE(activated_.empty());

    // After a rebuild the old ids name nothing either, not an item of the new bar.
    const UINT wrapId = idOf(GetMenu(window_), L"Wrap");
    // Save has left the model, so the items after it move up in the rebuilt bar. If ids were
    // simply numbered again from the start, Wrap's old id could name its neighbour.
    menus_->refresh();
    EXPECT_EQ(menus_->entryFor(wrapId), nullptr);
    EXPECT_EQ(menus_->entryFor(idOf(GetMenu(window_), L"Wrap")), sample.wrap);
}

TEST_F(MenuTest, AModelChangeRebuildsTheBar) {
    SampleMenu sample;
    menus_->setBar(sample.bar);
    const HMENU before = GetMenu(window_);

    sample.save->text = "Save All";
    sample.locked->enabled = true;
    add(*sample.bar, {entry(MenuKind::Submenu, "help", "Help")});
    // Changing the entries alone leaves the native bar as it was; refresh carries all three edits
    // over in one rebuild.
    menus_->refresh();

    const HMENU after = GetMenu(window_);
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(IsMenu(before)) << "the old bar is destroyed";
    const std::vector<NativeItem> top = readMenu(after);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[1].text, L"Help");
    const std::vector<NativeItem> file = readMenu(top[0].submenu);
    EXPECT_EQ(file[0].text, L"Save All\tCtrl+Shift+S");
    EXPECT_FALSE(file[2].state & MFS_DISABLED);

    menus_->setBar(nullptr);
    EXPECT_EQ(GetMenu(window_), nullptr);
    EXPECT_FALSE(IsMenu(after));
}

TEST_F(MenuTest, TheBarOutlivingItsWindowIsLetGo) {
    SampleMenu sample;
    menus_->setBar(sample.bar);
    const HMENU bar = GetMenu(window_);
    // Destroying a window also destroys the menu attached to it, so menus_ is left with handles
    // that are no longer valid. Both setBar and the destructor are then run in that state.
    DestroyWindow(window_);
    EXPECT_FALSE(IsMenu(bar)) << "the window destroyed its menu";
    menus_->setBar(sample.bar);
    EXPECT_EQ(menus_->entryFor(1), nullptr) << "no bar without a window";
    menus_.reset();
    window_ = nullptr;
}

// Presses keys in the popup's own message loop once it is shown, and notes where it is.
std::vector<WORD> popupKeys;
// A timer callback has no parameter for user data, so the test and pressPopupKeys exchange their
// input and results through these globals.
HWND popupOwner = nullptr;
RECT popupRect{};
HMENU popupShown = nullptr;

void CALLBACK pressPopupKeys(HWND, UINT, UINT_PTR timer, DWORD) {
    // The timer has no window, so it is killed by the id passed in. Without this it would fire
    // every 200 ms and post the keys again.
    KillTimer(nullptr, timer);
    // #32768 is the system's window class for menus. If no popup is found, popupRect and
    // popupShown keep the values the test reset them to, and its checks fail.
    if (HWND shown = FindWindowW(L"#32768", nullptr)) {
        GetWindowRect(shown, &popupRect);
        popupShown = reinterpret_cast<HMENU>(SendMessageW(shown, MN_GETHMENU, 0, 0));
    }
    for (const WORD key : popupKeys) {
        // The keys are posted rather than sent, so they wait in the thread's queue for the popup's
        // message loop to take them.
        PostMessageW(popupOwner, WM_KEYDOWN, key, 1);
    }
}

TEST_F(MenuTest, APopupActsOnTheChosenItem) {
    auto popup = entry(MenuKind::Menu, "popup");
    auto first = entry(MenuKind::Check, "first", "First");
    add(*popup, {first, entry(MenuKind::Normal, "second", "Second")});
    popupOwner = window_;
    SetForegroundWindow(window_);

    struct Case {
        std::vector<WORD> keys;
        std::vector<std::string> activated;
    };
    // A popup opens with nothing highlighted: the first Down selects First, the second selects
    // Second, and Return chooses the highlighted item.
    const std::vector<Case> cases = {
        {{VK_DOWN, VK_RETURN}, {"first"}},
        {{VK_DOWN, VK_DOWN, VK_RETURN}, {"second"}},
        {{VK_ESCAPE}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activated.empty() ? "dismissed" : c.activated[0]);
        activated_.clear();
        popupKeys = c.keys;
        // Cleared for each case so that the last popup's rectangle can't satisfy the position
        // checks. The keys and the timer must also be ready before popup, which doesn't return
        // until the popup closes.
        popupRect = {};
        SetTimer(nullptr, 0, 200, pressPopupKeys);
        menus_->popup(popup, POINT{20, 30});
        EXPECT_EQ(activated_, c.activated);
        POINT expectedCorner{20, 30};
        ClientToScreen(window_, &expectedCorner);
        EXPECT_EQ(popupRect.left, expectedCorner.x) << "shown at the client point";
        EXPECT_EQ(popupRect.top, expectedCorner.y);
    }
    // First is chosen in just one of the cases; choosing it twice would flip it back.
    EXPECT_TRUE(first->checked) << "a check item in a popup flips too";
}

// GetObjectW returns 0 for a deleted handle and for a null one, so a true result also proves that
// the item had a bitmap.
bool bitmapAlive(HBITMAP bitmap) {
    BITMAP info{};
    return GetObjectW(bitmap, sizeof(info), &info) != 0;
}

TEST_F(MenuTest, MenusAndTheirBitmapsAreReleasedOnEveryPath) {
    SampleMenu sample;
    constexpr std::size_t pictureIndex = 3;

    HMENU built = nullptr;
    HBITMAP builtBitmap = nullptr;
    {
        const NativeMenu menu = NativeMenu::build(*sample.file, NativeMenuKind::Popup);
        // The raw handles are copied out so they can be tested after the scope ends and the
        // NativeMenu is destroyed.
        built = menu.handle();
        builtBitmap = readMenu(built)[pictureIndex].bitmap;
        ASSERT_TRUE(bitmapAlive(builtBitmap));
    }
    EXPECT_FALSE(IsMenu(built));
    EXPECT_FALSE(bitmapAlive(builtBitmap));

    menus_->setBar(sample.bar);
    const HMENU barFile = readMenu(GetMenu(window_))[0].submenu;
    const HBITMAP barBitmap = readMenu(barFile)[pictureIndex].bitmap;
    ASSERT_TRUE(bitmapAlive(barBitmap));
    menus_->refresh();
    EXPECT_FALSE(IsMenu(barFile)) << "submenus go with the bar";
    EXPECT_FALSE(bitmapAlive(barBitmap));

    popupOwner = window_;
    popupKeys = {VK_ESCAPE};
    popupShown = nullptr;
    SetTimer(nullptr, 0, 200, pressPopupKeys);
    menus_->popup(sample.file, std::nullopt);
    // IsMenu is false for a null handle too, so the next check means something only if the timer
    // really saw a popup.
    ASSERT_NE(popupShown, nullptr);
    EXPECT_FALSE(IsMenu(popupShown)) << "the popup goes once it closed";

    // The window takes its bar with it; the bitmaps are ours to free.
    const HBITMAP lastBitmap = readMenu(readMenu(GetMenu(window_))[0].submenu)[pictureIndex].bitmap;
    // The system destroys the bar with its window but not the bitmaps its items refer to.
    // Resetting menus_ afterwards must still free them, even though the menu handles are already
    // gone.
    DestroyWindow(window_);
    window_ = nullptr;
    menus_.reset();
    EXPECT_FALSE(bitmapAlive(lastBitmap));
}

} // namespace
} // namespace vimlo
