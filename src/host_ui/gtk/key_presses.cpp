#include "host_ui/gtk/key_presses.h"

namespace vimlo {
namespace {

ShortcutKey shortcutKeyOf(guint keyval) {
    switch (gdk_keyval_to_lower(keyval)) {
    case GDK_KEY_f:
        return ShortcutKey::F;
    case GDK_KEY_g:
        return ShortcutKey::G;
    case GDK_KEY_p:
        return ShortcutKey::P;
    case GDK_KEY_r:
        return ShortcutKey::R;
    case GDK_KEY_F3:
        return ShortcutKey::F3;
    case GDK_KEY_F5:
        return ShortcutKey::F5;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
        return ShortcutKey::Left;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
        return ShortcutKey::Right;
    default:
        return ShortcutKey::Other;
    }
}

// The key as the first keyboard layout names it too, so that Ctrl+F is found where the
// active layout is Persian or another non-Latin one.
ShortcutKey shortcutKeyOf(const GdkEventKey* event) {
    const ShortcutKey key = shortcutKeyOf(event->keyval);
    if (key != ShortcutKey::Other) {
        return key;
    }
    guint latin = 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
    if (gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode,
                                            GdkModifierType(event->state), 0, &latin, nullptr,
                                            nullptr, nullptr)) {
        return shortcutKeyOf(latin);
    }
    return ShortcutKey::Other;
}

bool isTab(const GdkEventKey* event) {
    return event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_ISO_Left_Tab ||
           event->keyval == GDK_KEY_KP_Tab;
}

} // namespace

KeyPress keyPressOf(const GdkEventKey* event) {
    const auto modifiers = GdkModifierType(event->state);
    // GDK reports Alt as Meta too where the key map puts both on one modifier.
    return {shortcutKeyOf(event), (modifiers & GDK_CONTROL_MASK) != 0,
            (modifiers & GDK_SHIFT_MASK) != 0, (modifiers & (GDK_MOD1_MASK | GDK_META_MASK)) != 0,
            (modifiers & (GDK_SUPER_MASK | GDK_HYPER_MASK)) != 0};
}

void PageTabs::pageGiven(const GdkEventKey* event) {
    if (isTab(event)) {
        pageTab_ = event->time;
    }
}

bool PageTabs::movedForThePage(const GdkEventKey* event, bool pageHasFocus) {
    const bool moved = pageTab_ && isTab(event) && event->time == *pageTab_ && !pageHasFocus;
    if (moved) {
        pageTab_.reset();
    }
    return moved;
}

} // namespace vimlo
