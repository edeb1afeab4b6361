/*
 * Gives a widget and everything inside it the reading direction of the interface language, by
 * walking down the container tree.
 */
#include "webview/webkitgtk/text_direction.h"

namespace vimlo {
namespace {

void setDirection(GtkWidget* widget, gpointer direction) {
    gtk_widget_set_direction(widget, GtkTextDirection(GPOINTER_TO_INT(direction)));
    if (GTK_IS_CONTAINER(widget)) {
        // Unlike gtk_container_foreach, this reaches a container's internal children too.
        gtk_container_forall(GTK_CONTAINER(widget), setDirection, direction);
    }
}

} // namespace

void applyTextDirection(GtkWidget* widget, UiLanguage language) {
    const GtkTextDirection direction =
        isRightToLeft(language) ? GTK_TEXT_DIR_RTL : GTK_TEXT_DIR_LTR;
    setDirection(widget, GINT_TO_POINTER(direction));
}

} // namespace vimlo
