/*
 * Builds a centred column of icon, title, explanation and Reload button once, and leaves it hidden
 * until the owner shows widget(). A click on the button runs the callback given at construction;
 * nothing here loads a page itself.
 */
#include "host_ui/gtk/stopped_page.h"

#include "host_ui/gtk/bar_buttons.h"
#include "host_ui/gtk/text_direction.h"

namespace vimlo {

// page_ owns the widgets packed into it, button_ among them, so that plain pointer is good only as
// long as the page is.
StoppedPage::StoppedPage(UiLanguage language, std::function<void()> reload)
    : reload_(std::move(reload)),
      page_(GObjectPtr<GtkWidget>::sink(gtk_box_new(GTK_ORIENTATION_VERTICAL, 12))),
      button_(labelButton(UiText::Reload, language)) {
    GtkWidget* icon = gtk_image_new_from_icon_name("dialog-warning-symbolic", GTK_ICON_SIZE_DIALOG);
    GtkWidget* title = gtk_label_new(uiText(UiText::PageStoppedTitle, language));
    GtkWidget* explanation = gtk_label_new(uiText(UiText::PageStoppedExplanation, language));
    gtk_style_context_add_class(gtk_widget_get_style_context(title), "title");
    PangoAttrList* bold = pango_attr_list_new();
    pango_attr_list_insert(bold, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
    pango_attr_list_insert(bold, pango_attr_scale_new(1.4));
    // The label takes its own reference to the list, so the local one is released right after. The
    // scale makes the title 1.4 times the normal size.
    gtk_label_set_attributes(GTK_LABEL(title), bold);
    pango_attr_list_unref(bold);
    gtk_label_set_line_wrap(GTK_LABEL(explanation), TRUE);
    gtk_label_set_justify(GTK_LABEL(explanation), GTK_JUSTIFY_CENTER);
    gtk_label_set_max_width_chars(GTK_LABEL(explanation), 60);
    gtk_widget_set_halign(button_, GTK_ALIGN_CENTER);
    gtk_widget_set_valign(page_.get(), GTK_ALIGN_CENTER);
    gtk_container_set_border_width(GTK_CONTAINER(page_.get()), 24);
    for (GtkWidget* part : {icon, title, explanation, button_}) {
        gtk_box_pack_start(GTK_BOX(page_.get()), part, FALSE, FALSE, 0);
    }
    clicked_ = SignalConnection(button_, "clicked", [this](GtkButton*) { reload_(); });
    // Comes after the packing, since it only reaches children already in the page.
    applyTextDirection(page_.get(), language);
    // Marks the children visible, so that showing the page alone later brings up all of it. The
    // no-show-all flag has to come last: set earlier, it would make this call do nothing.
    gtk_widget_show_all(page_.get());
    // Shown only while a page has stopped.
    gtk_widget_hide(page_.get());
    gtk_widget_set_no_show_all(page_.get(), TRUE);
}

void StoppedPage::focus() {
    gtk_widget_grab_focus(button_);
}

} // namespace vimlo
