/*
 * Drives the web view's find controller from a search entry, two step buttons and a count label.
 * Typing leads to search, which starts both the highlighting and the count; the results come back
 * as signals to onCounted and onNotFound, which write the label. searching_ records whether the
 * controller has a search to step through, and step starts one if not. After detach the controller
 * pointer is null, and the methods that would use it return early.
 */
#include "host_ui/gtk/find_bar.h"

#include "host_ui/gtk/bar_buttons.h"
#include "host_ui/gtk/text_direction.h"
#include "platform/posix/user_data_callback.h"

namespace vimlo {
namespace {

constexpr guint32 findOptions =
    WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
// Past this many matches the bar says "more than"; counting further only costs time.
constexpr guint maxCountedMatches = 1000;

GtkWidget* stepButton(const char* icon, UiText does, UiLanguage language) {
    GtkWidget* button = iconButton(icon, does, language);
    // A click on a step button leaves the focus in the entry, so the user can go on typing.
    gtk_widget_set_focus_on_click(button, FALSE);
    return button;
}

// The first button inside `widget`, its own inner parts included.
GtkWidget* firstButtonIn(GtkWidget* widget) {
    if (GTK_IS_BUTTON(widget)) {
        return widget;
    }
    GtkWidget* found = nullptr;
    if (GTK_IS_CONTAINER(widget)) {
        // The walk over the children cannot be stopped early, so those after the first match are
        // passed over.
        auto look = [&found](GtkWidget* child) {
            if (!found) {
                found = firstButtonIn(child);
            }
        };
        // gtk_container_forall returns only after the last child, so the local look lives as long
        // as it is needed.
        const auto each = duringTheCall<void(GtkWidget*)>(look);
        gtk_container_forall(GTK_CONTAINER(widget), each.function, each.data);
    }
    return found;
}

} // namespace

FindBar::FindBar(WebKitWebView* view, UiLanguage language)
    : view_(view), finder_(webkit_web_view_get_find_controller(view)), language_(language),
      bar_(GObjectPtr<GtkWidget>::sink(gtk_search_bar_new())), entry_(gtk_search_entry_new()),
      count_(gtk_label_new("")) {
    gtk_entry_set_placeholder_text(GTK_ENTRY(entry_), uiText(UiText::FindPlaceholder, language));
    gtk_entry_set_width_chars(GTK_ENTRY(entry_), 30);
    setAccessibleName(entry_, uiText(UiText::FindPlaceholder, language));
    GtkWidget* previous = stepButton("go-up-symbolic", UiText::FindPrevious, language);
    GtkWidget* next = stepButton("go-down-symbolic", UiText::FindNext, language);
    gtk_style_context_add_class(gtk_widget_get_style_context(count_), "dim-label");

    // The bar's own close button is the only button in it before the row goes in: it gets
    // a name and a tooltip as the others have.
    gtk_search_bar_set_show_close_button(GTK_SEARCH_BAR(bar_.get()), TRUE);
    if (GtkWidget* close = firstButtonIn(bar_.get())) {
        gtk_widget_set_tooltip_text(close, uiText(UiText::CloseFindBar, language));
        setAccessibleName(close, uiText(UiText::CloseFindBar, language));
    }

    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    GtkWidget* steps = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_style_context_add_class(gtk_widget_get_style_context(steps), GTK_STYLE_CLASS_LINKED);
    gtk_container_add(GTK_CONTAINER(steps), previous);
    gtk_container_add(GTK_CONTAINER(steps), next);
    gtk_container_add(GTK_CONTAINER(row), entry_);
    gtk_container_add(GTK_CONTAINER(row), steps);
    gtk_container_add(GTK_CONTAINER(row), count_);
    gtk_container_add(GTK_CONTAINER(bar_.get()), row);
    // The entry sits inside a row, where the search bar does not find it by itself. Once
    // connected, it is emptied by the bar on closing.
    gtk_search_bar_connect_entry(GTK_SEARCH_BAR(bar_.get()), GTK_ENTRY(entry_));
    applyTextDirection(bar_.get(), language);

    // This signal comes a short moment after the last key press, so a step can arrive before the
    // search for the new text has begun.
    connections_.emplace_back(entry_, "search-changed", [this](GtkSearchEntry*) { search(); });
    connections_.emplace_back(entry_, "key-press-event", this, &FindBar::onEntryKey);
    connections_.emplace_back(entry_, "next-match", [this](GtkSearchEntry*) { step(true); });
    connections_.emplace_back(entry_, "previous-match", [this](GtkSearchEntry*) { step(false); });
    connections_.emplace_back(next, "clicked", [this](GtkButton*) { step(true); });
    connections_.emplace_back(previous, "clicked", [this](GtkButton*) { step(false); });
    connections_.emplace_back(bar_.get(), "notify::search-mode-enabled", this,
                              &FindBar::onModeChanged);
    // The web view and its find controller outlive the bar; the bar stops listening when
    // it goes.
    connections_.emplace_back(bar_.get(), "destroy", [this](GtkWidget*) { detach(); });
    // Kept apart from the bar's own connections, so that detach can drop just these.
    finderConnections_.emplace_back(finder_, "counted-matches", this, &FindBar::onCounted);
    finderConnections_.emplace_back(finder_, "failed-to-find-text", this, &FindBar::onNotFound);
}

FindBar::~FindBar() {
    detach();
    connections_.clear();
}

void FindBar::detach() {
    // Runs on the widget's destruction and again from the destructor; the null pointer makes the
    // second call do nothing.
    if (finder_) {
        finderConnections_.clear();
        finder_ = nullptr;
        view_ = nullptr;
    }
}

void FindBar::open() {
    gtk_search_bar_set_search_mode(GTK_SEARCH_BAR(bar_.get()), TRUE);
    gtk_widget_grab_focus(entry_); // selects the text, ready to be typed over
}

void FindBar::step(bool forward) {
    // On a closed bar a step only opens it, as there is no text to step through yet.
    if (!gtk_search_bar_get_search_mode(GTK_SEARCH_BAR(bar_.get()))) {
        open();
        return;
    }
    if (!finder_ || !*gtk_entry_get_text(GTK_ENTRY(entry_))) {
        return;
    }
    // Enter pressed right after typing can get here before search-changed does. The search is
    // started then, which already goes to a match.
    if (!searching_) {
        search();
    } else if (forward) {
        webkit_find_controller_search_next(finder_);
    } else {
        webkit_find_controller_search_previous(finder_);
    }
}

void FindBar::search() {
    if (!finder_) {
        return;
    }
    const char* text = gtk_entry_get_text(GTK_ENTRY(entry_));
    searching_ = *text != '\0';
    // Emptying the entry ends the search, which also takes the highlight off the page.
    if (!searching_) {
        webkit_find_controller_search_finish(finder_);
        showCount("");
        return;
    }
    // The search marks the matches but does not report through counted-matches, so the count is
    // asked for separately, with the same options so that both agree.
    webkit_find_controller_count_matches(finder_, text, findOptions, maxCountedMatches);
    webkit_find_controller_search(finder_, text, findOptions, maxCountedMatches);
}

void FindBar::showCount(const char* text) {
    gtk_label_set_text(GTK_LABEL(count_), text);
}

gboolean FindBar::onEntryKey(GtkWidget*, GdkEventKey* event) {
    // Enter finds the next match, Shift+Enter the previous one.
    if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter ||
        event->keyval == GDK_KEY_ISO_Enter) {
        step(!(event->state & GDK_SHIFT_MASK));
        // TRUE keeps the key from the entry's own handling; other keys go on to it.
        return TRUE;
    }
    return FALSE;
}

void FindBar::onModeChanged(GObject*, GParamSpec*) {
    // The signal comes on opening as well as on closing, and only closing has something to undo.
    if (gtk_search_bar_get_search_mode(GTK_SEARCH_BAR(bar_.get())) || !finder_) {
        return;
    }
    // Closed: the bar has emptied its entry; the highlight goes and the keys go back to
    // the page.
    webkit_find_controller_search_finish(finder_);
    // The next opening has to begin a new search, since the controller has just dropped this one.
    searching_ = false;
    showCount("");
    gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void FindBar::onCounted(WebKitFindController*, guint count) {
    if (count == 0) {
        showCount(uiText(UiText::NoMatches, language_));
        return;
    }
    // Exactly 1000 matches are shown as 1000; a higher count is shown as more than 1000.
    const bool over = count > maxCountedMatches;
    showCount(matchCountText(over ? maxCountedMatches : count, over, language_).c_str());
}

void FindBar::onNotFound(WebKitFindController*) {
    // The answer may come after the entry was emptied, and the label should then stay blank.
    if (*gtk_entry_get_text(GTK_ENTRY(entry_))) {
        showCount(uiText(UiText::NoMatches, language_));
    }
}

} // namespace vimlo
