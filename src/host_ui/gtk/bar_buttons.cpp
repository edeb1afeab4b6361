/*
 * Builds buttons from texts in the user's language and gives each its accessible name through
 * setAccessibleName.
 */
#include "host_ui/gtk/bar_buttons.h"

namespace vimlo {

GtkWidget* labelButton(UiText label, UiLanguage language) {
    const char* text = uiText(label, language);
    GtkWidget* button = gtk_button_new_with_mnemonic(text);
    // The mnemonic marker belongs to the visible label only and would otherwise be part of the
    // spoken name.
    setAccessibleName(button, withoutMnemonic(text));
    return button;
}

GtkWidget* iconButton(const char* icon, UiText does, UiLanguage language) {
    GtkWidget* button = gtk_button_new_from_icon_name(icon, GTK_ICON_SIZE_BUTTON);
    gtk_widget_set_tooltip_text(button, uiText(does, language));
    setAccessibleName(button, uiText(does, language));
    return button;
}

void setAccessibleName(GtkWidget* widget, const std::string& name) {
    AtkObject* accessible = gtk_widget_get_accessible(widget);
    const char* now = atk_object_get_name(accessible);
    // A null name must not be compared with a std::string.
    if (!now || name != now) {
        atk_object_set_name(accessible, name.c_str());
    }
}

} // namespace vimlo
