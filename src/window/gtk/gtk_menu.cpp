/*
 * Turns a tree of menu entries into GTK widgets, as a menu bar or as a popup. Both builders pass
 * the root to fill, which makes the items; an entry that holds items leads back into fill for its
 * submenu, so the widgets nest as the entries do. Activations return through a handler on the
 * item, which brings a check entry up to date and then calls into MenuActions. Items share
 * ownership of their entries but hold MenuActions by reference, so it must outlive the widgets.
 */
#include "window/gtk/gtk_menu.h"

#include "platform/posix/gobject_ptr.h"
#include "platform/posix/signal_connection.h"
#include "window/gtk/pixbuf.h"

namespace vimlo {
namespace {

// The item's label, with the shortcut shown at its end as GTK shows accelerators.
GtkWidget* labelledChild(GtkWidget* item, const MenuEntry& entry) {
    GtkWidget* label = gtk_accel_label_new(entry.text.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    // The label reads the shortcut to show from the item, so it can be built before addAccelerator
    // gives the item one.
    gtk_accel_label_set_accel_widget(GTK_ACCEL_LABEL(label), item);
    if (entry.kind != MenuKind::Icon || !entry.icon) {
        return label;
    }
    // Icons are scaled to the menu's icon size so a large image does not stretch the menu.
    int size = 16;
    gtk_icon_size_lookup(GTK_ICON_SIZE_MENU, &size, nullptr);
    GObjectPtr<GdkPixbuf> full(pixbufOf(entry.icon->image()));
    GObjectPtr<GdkPixbuf> scaled(
        gdk_pixbuf_scale_simple(full.get(), size, size, GDK_INTERP_BILINEAR));
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    // The image takes its own reference, so both pixbufs can be released on return.
    gtk_container_add(GTK_CONTAINER(box), gtk_image_new_from_pixbuf(scaled.get()));
    gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
    return box;
}

// An entry whose key name GDK does not know gets no shortcut, but its item still works by pointer.
void addAccelerator(GtkWidget* item, const MenuEntry& entry, GtkAccelGroup* accelerators) {
    if (!entry.accelerator || !accelerators) {
        return;
    }
    const Accelerator& accelerator = *entry.accelerator;
    const guint key = gdk_keyval_from_name(accelerator.key.c_str());
    if (key == GDK_KEY_VoidSymbol || key == 0) {
        return;
    }
    int modifiers = 0;
    modifiers |= accelerator.control ? GDK_CONTROL_MASK : 0;
    modifiers |= accelerator.alt ? GDK_MOD1_MASK : 0;
    modifiers |= accelerator.shift ? GDK_SHIFT_MASK : 0;
    modifiers |= accelerator.super ? GDK_SUPER_MASK : 0;
    // The shortcut emits the same "activate" signal as a click, so both reach one handler. Control
    // and shift with the key "n" give GDK_CONTROL_MASK | GDK_SHIFT_MASK.
    gtk_widget_add_accelerator(item, "activate", accelerators, key, GdkModifierType(modifiers),
                               GTK_ACCEL_VISIBLE);
}

// Declared ahead because buildItem and fill call each other.
void fill(GtkMenuShell* shell, const MenuEntry& menu, const MenuActions& actions,
          GtkAccelGroup* accelerators);

// Returns null for a predefined action that is not available, and fill then leaves the entry out.
// A separator returns early, without label, shortcut or handler.
GtkWidget* buildItem(const std::shared_ptr<MenuEntry>& entry, const MenuActions& actions,
                     GtkAccelGroup* accelerators) {
    if (entry->kind == MenuKind::Predefined) {
        if (entry->action == PredefinedAction::Separator) {
            return gtk_separator_menu_item_new();
        }
        if (!predefinedActionAvailable(entry->action)) {
            return nullptr;
        }
    }
    GtkWidget* item =
        entry->kind == MenuKind::Check ? gtk_check_menu_item_new() : gtk_menu_item_new();
    gtk_container_add(GTK_CONTAINER(item), labelledChild(item, *entry));
    gtk_widget_set_sensitive(item, entry->enabled);
    if (entry->kind == MenuKind::Check) {
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), entry->checked);
    }
    // An entry with items only opens its submenu: it returns before a shortcut or handler is
    // added, so its own activation is not reported. The accelerator group is passed on for the
    // items inside.
    if (entry->holdsItems()) {
        GtkWidget* submenu = gtk_menu_new();
        if (accelerators) {
            gtk_menu_set_accel_group(GTK_MENU(submenu), accelerators);
        }
        fill(GTK_MENU_SHELL(submenu), *entry, actions, accelerators);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), submenu);
        return item;
    }
    addAccelerator(item, *entry, accelerators);
    // Connected after the state is set, so building the item reports nothing.
    // The handler, with the entry it holds, goes with the item.
    SignalConnection(item, "activate", [entry, &actions](GtkMenuItem* activated) {
        if (entry->kind == MenuKind::Predefined) {
            actions.predefined(*entry);
            return;
        }
        if (entry->kind == MenuKind::Check) {
            // GTK flips the check item before connected handlers run, so this stores the new
            // state, and the action below already sees it in the entry.
            entry->checked = gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(activated));
        }
        actions.activated(*entry);
    }).keepWithInstance();
    return item;
}

void fill(GtkMenuShell* shell, const MenuEntry& menu, const MenuActions& actions,
          GtkAccelGroup* accelerators) {
    for (const auto& entry : menu.items) {
        if (GtkWidget* item = buildItem(entry, actions, accelerators)) {
            gtk_menu_shell_append(shell, item);
        }
    }
}

} // namespace

// The root entry gets no item of its own; its children become the bar's top level. Without an
// accelerator group the menu is built with no shortcuts.
GtkWidget* buildGtkMenuBar(const std::shared_ptr<MenuEntry>& menu, const MenuActions& actions,
                           GtkAccelGroup* accelerators) {
    GtkWidget* bar = gtk_menu_bar_new();
    fill(GTK_MENU_SHELL(bar), *menu, actions, accelerators);
    return bar;
}

GtkWidget* buildGtkMenu(const std::shared_ptr<MenuEntry>& menu, const MenuActions& actions,
                        GtkAccelGroup* accelerators) {
    GtkWidget* popup = gtk_menu_new();
    if (accelerators) {
        gtk_menu_set_accel_group(GTK_MENU(popup), accelerators);
    }
    fill(GTK_MENU_SHELL(popup), *menu, actions, accelerators);
    return popup;
}

} // namespace vimlo
