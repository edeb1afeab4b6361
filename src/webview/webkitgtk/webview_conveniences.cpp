/*
 * Packs a web view into a column with its permission prompts, find bar and downloads, and drives
 * them by signals. Keys the page left unused become actions such as find, print or reload;
 * permission requests go to the prompts and this view's downloads to the download list. The window
 * or the view may be destroyed before this object, so their destroy handlers record it, and later
 * keys are ignored.
 */
#include "webview/webkitgtk/webview_conveniences.h"

#include "platform/posix/gobject_ptr.h"

namespace vimlo {
namespace {

ShortcutKey shortcutKeyOf(guint keyval) {
    // With Shift held the key value is the capital letter; lowering it lets Ctrl+Shift+G match the
    // same case as Ctrl+G.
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
    // Group 0 is the first layout. On a Persian layout the F key yields a Persian letter, which
    // gives Other above; the same hardware key looked up in group 0 yields f when that layout is a
    // Latin one.
    guint latin = 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
    if (gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode,
                                            GdkModifierType(event->state), 0, &latin, nullptr,
                                            nullptr, nullptr)) {
        return shortcutKeyOf(latin);
    }
    return ShortcutKey::Other;
}

} // namespace

WebviewConveniences::WebviewConveniences(WebKitWebView* view, GtkWindow* window,
                                         UiLanguage language)
    : view_(view), window_(window), context_(webkit_web_view_get_context(view)),
      frame_(GTK_WIDGET(g_object_ref_sink(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)))),
      find_(view, language), downloads_(language), prompts_(view, language) {
    gtk_box_pack_start(GTK_BOX(frame_), prompts_.widget(), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(frame_), find_.widget(), FALSE, FALSE, 0);
    // Only the view expands; the bars take just the height they need.
    gtk_box_pack_start(GTK_BOX(frame_), GTK_WIDGET(view), TRUE, TRUE, 0);
    gtk_box_pack_end(GTK_BOX(frame_), downloads_.widget(), FALSE, FALSE, 0);

    // After the window's own handler, which gives the page the key first: the engine hands
    // back only the keys the page did not take.
    g_signal_connect_after(window_, "key-press-event", G_CALLBACK(onKey), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(onWindowGone), this);
    g_signal_connect(view_, "permission-request", G_CALLBACK(onPermission), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
    g_signal_connect(view_, "destroy", G_CALLBACK(onViewGone), this);
    // The context may serve several web views, so this signal also brings downloads that belong to
    // others.
    g_signal_connect(context_, "download-started", G_CALLBACK(onDownloadStarted), this);
}

WebviewConveniences::~WebviewConveniences() {
    g_signal_handlers_disconnect_by_data(context_, this);
    g_signal_handlers_disconnect_by_data(view_, this);
    if (window_) {
        g_signal_handlers_disconnect_by_data(window_, this);
    }
    // Gives back the reference sunk in the constructor.
    g_object_unref(frame_);
}

void WebviewConveniences::run(Convenience convenience) {
    switch (convenience) {
    case Convenience::Find:
        find_.open();
        break;
    case Convenience::FindNext:
        find_.step(true);
        break;
    case Convenience::FindPrevious:
        find_.step(false);
        break;
    case Convenience::Print: {
        const GObjectPtr<WebKitPrintOperation> print(webkit_print_operation_new(view_));
        webkit_print_operation_run_dialog(print.get(), window_);
        break;
    }
    case Convenience::Reload:
        webkit_web_view_reload(view_);
        break;
    case Convenience::ReloadBypassingCache:
        webkit_web_view_reload_bypass_cache(view_);
        break;
    case Convenience::None:
        break;
    }
}

gboolean WebviewConveniences::onKey(GtkWidget*, GdkEventKey* event, gpointer self) {
    auto* conveniences = static_cast<WebviewConveniences*>(self);
    if (!conveniences->viewAlive_) {
        return FALSE;
    }
    const auto modifiers = GdkModifierType(event->state);
    // Alt, Super, Hyper and Meta share the last field. Caps Lock and Num Lock are in none of the
    // masks, so they do not disturb a shortcut: Ctrl+Shift+G gives G, true, true, false.
    const KeyPress press{
        shortcutKeyOf(event), (modifiers & GDK_CONTROL_MASK) != 0,
        (modifiers & GDK_SHIFT_MASK) != 0,
        (modifiers & (GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_HYPER_MASK | GDK_META_MASK)) != 0};
    const Convenience convenience = convenienceFor(press);
    if (convenience == Convenience::None) {
        return FALSE;
    }
    conveniences->run(convenience);
    return TRUE;
}

gboolean WebviewConveniences::onPermission(WebKitWebView*, WebKitPermissionRequest* request,
                                           gpointer self) {
    static_cast<WebviewConveniences*>(self)->prompts_.ask(request);
    // TRUE keeps the engine from applying its default, which is to deny; the answer is now up to
    // the prompts.
    return TRUE;
}

void WebviewConveniences::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    // Not at the start of a load: that load may still fail, leaving the page that asked in place.
    if (event == WEBKIT_LOAD_COMMITTED) {
        static_cast<WebviewConveniences*>(self)->prompts_.pageGone();
    }
}

void WebviewConveniences::onDownloadStarted(WebKitWebContext*, WebKitDownload* download,
                                            gpointer self) {
    auto* conveniences = static_cast<WebviewConveniences*>(self);
    // A download that belongs to no web view gives null here and is passed over.
    if (webkit_download_get_web_view(download) == conveniences->view_) {
        conveniences->downloads_.add(download);
    }
}

// Runs twice when the window goes first and its view after it, so each step here has to bear being
// repeated.
void WebviewConveniences::onViewGone(GtkWidget*, gpointer self) {
    auto* conveniences = static_cast<WebviewConveniences*>(self);
    conveniences->viewAlive_ = false;
    conveniences->prompts_.pageGone();
    conveniences->find_.detach();
}

void WebviewConveniences::onWindowGone(GtkWidget*, gpointer self) {
    auto* conveniences = static_cast<WebviewConveniences*>(self);
    // Disconnected while the pointer is still valid; the null that follows makes the destructor
    // leave the window alone.
    g_signal_handlers_disconnect_by_data(conveniences->window_, conveniences);
    conveniences->window_ = nullptr;
    onViewGone(nullptr, self);
}

} // namespace vimlo
