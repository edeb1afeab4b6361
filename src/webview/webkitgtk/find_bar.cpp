/*
 * Runs an in-page text search from a GTK search bar. Typing, Enter and the two arrow buttons lead
 * to search() or step(), which drive WebKit's find controller; the results come back later as
 * controller signals and end up in the count label. `searching_` ties the paths together: it tells
 * whether the controller has a search that can be stepped through. Closing the bar ends that
 * search, and a null `finder_` marks the view as gone.
 */
#include "webview/webkitgtk/find_bar.h"

#include "webview/webkitgtk/text_direction.h"

namespace vimlo {
namespace {

// Shared by the count and the search, so the number in the label is found by the same rules as the
// matches on the page.
constexpr guint32 findOptions =
    WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
// Past this many matches the bar says "more than"; counting further only costs time.
constexpr guint maxCountedMatches = 1000;

// A click leaves the keyboard focus where it is, so the user can step through matches and go on
// typing in the entry.
GtkWidget* iconButton(const char* icon, const char* tip) {
    GtkWidget* button = gtk_button_new_from_icon_name(icon, GTK_ICON_SIZE_BUTTON);
    gtk_widget_set_tooltip_text(button, tip);
    gtk_widget_set_focus_on_click(button, FALSE);
    return button;
}

} // namespace

// `bar_` is held by a reference of its own until the destructor; the other widgets belong to the
// containers they are added to. The find controller belongs to the view and is only borrowed.
FindBar::FindBar(WebKitWebView* view, UiLanguage language)
    : view_(view), finder_(webkit_web_view_get_find_controller(view)), language_(language),
      bar_(GTK_WIDGET(g_object_ref_sink(gtk_search_bar_new()))), entry_(gtk_search_entry_new()),
      count_(gtk_label_new("")) {
    gtk_entry_set_placeholder_text(GTK_ENTRY(entry_), uiText(UiText::FindPlaceholder, language));
    gtk_entry_set_width_chars(GTK_ENTRY(entry_), 30);
    GtkWidget* previous = iconButton("go-up-symbolic", uiText(UiText::FindPrevious, language));
    GtkWidget* next = iconButton("go-down-symbolic", uiText(UiText::FindNext, language));
    gtk_style_context_add_class(gtk_widget_get_style_context(count_), "dim-label");

    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    GtkWidget* steps = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_style_context_add_class(gtk_widget_get_style_context(steps), GTK_STYLE_CLASS_LINKED);
    gtk_container_add(GTK_CONTAINER(steps), previous);
    gtk_container_add(GTK_CONTAINER(steps), next);
    gtk_container_add(GTK_CONTAINER(row), entry_);
    gtk_container_add(GTK_CONTAINER(row), steps);
    gtk_container_add(GTK_CONTAINER(row), count_);
    gtk_container_add(GTK_CONTAINER(bar_), row);
    // The entry sits inside `row` and is not the bar's direct child, so the bar has to be told
    // which entry is its own.
    gtk_search_bar_connect_entry(GTK_SEARCH_BAR(bar_), GTK_ENTRY(entry_));
    gtk_search_bar_set_show_close_button(GTK_SEARCH_BAR(bar_), TRUE);
    applyTextDirection(bar_, language);

    // GTK emits this a moment after the last keystroke, so fast typing does not start a search for
    // each letter.
    g_signal_connect(entry_, "search-changed", G_CALLBACK(onSearchChanged), this);
    g_signal_connect(entry_, "key-press-event", G_CALLBACK(onEntryKey), this);
    g_signal_connect_swapped(entry_, "next-match",
                             G_CALLBACK(+[](FindBar* bar) { bar->step(true); }), this);
    g_signal_connect_swapped(entry_, "previous-match",
                             G_CALLBACK(+[](FindBar* bar) { bar->step(false); }), this);
    g_signal_connect_swapped(next, "clicked", G_CALLBACK(+[](FindBar* bar) { bar->step(true); }),
                             this);
    g_signal_connect_swapped(previous, "clicked",
                             G_CALLBACK(+[](FindBar* bar) { bar->step(false); }), this);
    // Catches every way of closing, the bar's own close button and Escape included.
    g_signal_connect(bar_, "notify::search-mode-enabled", G_CALLBACK(onModeChanged), this);
    // The web view and its find controller outlive the bar; the bar stops listening when
    // it goes.
    g_signal_connect_swapped(bar_, "destroy", G_CALLBACK(+[](FindBar* bar) { bar->detach(); }),
                             this);
    g_signal_connect(finder_, "counted-matches", G_CALLBACK(onCounted), this);
    g_signal_connect(finder_, "failed-to-find-text", G_CALLBACK(onNotFound), this);
}

FindBar::~FindBar() {
    detach();
    // Before the reference goes: releasing the last one destroys the widget, and its signals must
    // not reach an object that is being destroyed.
    g_signal_handlers_disconnect_by_data(bar_, this);
    g_object_unref(bar_);
}

// Runs from the widget's destroy signal and again from the destructor; the null `finder_` turns
// the second run into a no-op.
void FindBar::detach() {
    if (finder_) {
        g_signal_handlers_disconnect_by_data(finder_, this);
        finder_ = nullptr;
        view_ = nullptr;
    }
}

void FindBar::open() {
    gtk_search_bar_set_search_mode(GTK_SEARCH_BAR(bar_), TRUE);
    gtk_widget_grab_focus(entry_); // selects the text, ready to be typed over
}

// On a closed bar a step only opens it. Enter pressed right after typing "cat" can come before the
// delayed search-changed: `searching_` is still false, so the search starts here, forward whatever
// the direction asked.
void FindBar::step(bool forward) {
    if (!gtk_search_bar_get_search_mode(GTK_SEARCH_BAR(bar_))) {
        open();
        return;
    }
    if (!finder_ || !*gtk_entry_get_text(GTK_ENTRY(entry_))) {
        return;
    }
    if (!searching_) {
        search();
    } else if (forward) {
        webkit_find_controller_search_next(finder_);
    } else {
        webkit_find_controller_search_previous(finder_);
    }
}

// Starts afresh from the entry's text. An empty entry ends the search and blanks the label, so a
// later step has nothing to move through.
void FindBar::search() {
    if (!finder_) {
        return;
    }
    const char* text = gtk_entry_get_text(GTK_ENTRY(entry_));
    searching_ = *text != '\0';
    if (!searching_) {
        webkit_find_controller_search_finish(finder_);
        showCount("");
        return;
    }
    webkit_find_controller_count_matches(finder_, text, findOptions, maxCountedMatches);
    webkit_find_controller_search(finder_, text, findOptions, maxCountedMatches);
}

void FindBar::showCount(const char* text) {
    gtk_label_set_text(GTK_LABEL(count_), text);
}

void FindBar::onSearchChanged(GtkSearchEntry*, gpointer self) {
    static_cast<FindBar*>(self)->search();
}

gboolean FindBar::onEntryKey(GtkWidget*, GdkEventKey* event, gpointer self) {
    // Enter finds the next match, Shift+Enter the previous one.
    if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter ||
        event->keyval == GDK_KEY_ISO_Enter) {
        static_cast<FindBar*>(self)->step(!(event->state & GDK_SHIFT_MASK));
        // The key ends here; other keys go on to the entry.
        return TRUE;
    }
    return FALSE;
}

void FindBar::onModeChanged(GObject*, GParamSpec*, gpointer self) {
    auto* bar = static_cast<FindBar*>(self);
    // Opening the bar changes the mode too and needs nothing done.
    if (gtk_search_bar_get_search_mode(GTK_SEARCH_BAR(bar->bar_)) || !bar->finder_) {
        return;
    }
    // Closed: the bar has emptied its entry; the highlight goes and the keys go back to
    // the page.
    webkit_find_controller_search_finish(bar->finder_);
    // The controller's search is over, so the first step after reopening must start a new one.
    bar->searching_ = false;
    bar->showCount("");
    gtk_widget_grab_focus(GTK_WIDGET(bar->view_));
}

void FindBar::onCounted(WebKitFindController*, guint count, gpointer self) {
    auto* bar = static_cast<FindBar*>(self);
    if (count == 0) {
        bar->showCount(uiText(UiText::NoMatches, bar->language_));
        return;
    }
    // A total above the limit is shown as the limit with `over` set: 1000 gives 1000 and false,
    // anything larger gives 1000 and true.
    const bool over = count > maxCountedMatches;
    bar->showCount(matchCountText(over ? maxCountedMatches : count, over, bar->language_).c_str());
}

void FindBar::onNotFound(WebKitFindController*, gpointer self) {
    auto* bar = static_cast<FindBar*>(self);
    // The failure may arrive after the entry was emptied; the label then stays blank.
    if (*gtk_entry_get_text(GTK_ENTRY(bar->entry_))) {
        bar->showCount(uiText(UiText::NoMatches, bar->language_));
    }
}

} // namespace vimlo
