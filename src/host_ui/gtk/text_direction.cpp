/*
 * Sets one text direction on a widget and, recursively, on all it contains at that moment;
 * children added later are not covered, so it is called on finished widgets.
 */
#include "host_ui/gtk/text_direction.h"

#include "platform/posix/user_data_callback.h"

namespace vimlo {
namespace {

void setDirection(GtkWidget* widget, GtkTextDirection direction) {
    gtk_widget_set_direction(widget, direction);
    if (GTK_IS_CONTAINER(widget)) {
        auto set = [direction](GtkWidget* child) { setDirection(child, direction); };
        const auto each = duringTheCall<void(GtkWidget*)>(set);
        // forall, unlike foreach, also visits a container's internal children.
        gtk_container_forall(GTK_CONTAINER(widget), each.function, each.data);
    }
}

} // namespace

void applyTextDirection(GtkWidget* widget, UiLanguage language) {
    const GtkTextDirection direction =
        isRightToLeft(language) ? GTK_TEXT_DIR_RTL : GTK_TEXT_DIR_LTR;
    setDirection(widget, direction);
}

} // namespace vimlo
