/*
 * Builds a GTK warning bar with a text and two buttons, and shows or hides it on request. It
 * starts hidden; each time it appears, its buttons stay insensitive until a timeout enables them,
 * and hiding it cancels that timeout. A click only runs the callback given for that button, so
 * taking the bar away again is up to the owner.
 */
#include "host_ui/gtk/unresponsive_bar.h"

#include "host_ui/gtk/bar_buttons.h"
#include "host_ui/gtk/text_direction.h"

namespace vimlo {
namespace {

// As the question bars: a click meant for the page cannot land on a button that just came.
constexpr std::chrono::milliseconds armingDelay{500};

} // namespace

UnresponsiveBar::UnresponsiveBar(UiLanguage language, std::function<void()> wait,
                                 std::function<void()> reload)
    : bar_(GObjectPtr<GtkWidget>::sink(gtk_info_bar_new())),
      buttons_(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6)) {
    GtkInfoBar* bar = GTK_INFO_BAR(bar_.get());
    gtk_info_bar_set_message_type(bar, GTK_MESSAGE_WARNING);
    GtkWidget* text = gtk_label_new(uiText(UiText::PageNotResponding, language));
    gtk_label_set_line_wrap(GTK_LABEL(text), TRUE);
    gtk_label_set_xalign(GTK_LABEL(text), 0);
    GtkWidget* content = gtk_info_bar_get_content_area(bar);
    gtk_box_pack_start(GTK_BOX(content), text, TRUE, TRUE, 0);
    GtkWidget* waitButton = labelButton(UiText::Wait, language);
    GtkWidget* reloadButton = labelButton(UiText::Reload, language);
    gtk_box_pack_start(GTK_BOX(buttons_), waitButton, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(buttons_), reloadButton, FALSE, FALSE, 0);
    gtk_box_pack_end(GTK_BOX(content), buttons_, FALSE, FALSE, 0);
    connections_.emplace_back(waitButton, "clicked",
                              [wait = std::move(wait)](GtkButton*) { wait(); });
    connections_.emplace_back(reloadButton, "clicked",
                              [reload = std::move(reload)](GtkButton*) { reload(); });
    // WebviewConveniences places its overlay children by this value: END puts the bar at the foot,
    // anything else at the top.
    gtk_widget_set_valign(bar_.get(), GTK_ALIGN_END);
    applyTextDirection(bar_.get(), language);
    gtk_widget_show_all(bar_.get());
    gtk_widget_hide(bar_.get());
    // The children are visible by now, so show() needs to show only the bar, and a later
    // gtk_widget_show_all() on a parent does not reveal it.
    gtk_widget_set_no_show_all(bar_.get(), TRUE);
}

void UnresponsiveBar::show() {
    // showWhetherStuck() may call this while the bar is up; arming again would disable buttons the
    // user could already click.
    if (gtk_widget_get_visible(bar_.get())) {
        return;
    }
    gtk_widget_set_sensitive(buttons_, FALSE);
    arming_ = Timeout(armingDelay, [this] { gtk_widget_set_sensitive(buttons_, TRUE); });
    gtk_widget_show(bar_.get());
}

void UnresponsiveBar::hide() {
    arming_.cancel();
    gtk_widget_hide(bar_.get());
}

} // namespace vimlo
