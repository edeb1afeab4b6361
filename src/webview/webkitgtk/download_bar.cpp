/*
 * Follows each download from the engine's signals to a finished file and mirrors its state in a
 * row of widgets. Adding a download makes its Entry and connects the signals; the engine then asks
 * for a destination, reports data, and ends with success or failure. Data goes to a partial name,
 * and only a successful end renames it to the final one. The handlers hold the bare address of the
 * Entry, so they must be disconnected from the download before the Entry is freed. They change the
 * state first and then call update, which derives the row's look from it.
 */
#include "webview/webkitgtk/download_bar.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "conveniences/download_name.h"
#include "platform/posix/gobject_ptr.h"
#include "webview/webkitgtk/text_direction.h"

namespace vimlo {
namespace {

// The user's Downloads folder as the desktop names it, else ~/Downloads.
std::string downloadsFolder() {
    // GLib owns this string, and it is null when the desktop names no such folder; the fallback
    // below is a new buffer that must be freed.
    if (const char* named = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) {
        return named;
    }
    g_autofree gchar* fallback = g_build_filename(g_get_home_dir(), "Downloads", nullptr);
    return fallback;
}

std::string inFolder(const std::string& folder, const std::string& name) {
    g_autofree gchar* path = g_build_filename(folder.c_str(), name.c_str(), nullptr);
    return path;
}

std::string fileUri(const std::string& path) {
    g_autofree gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    // The conversion gives null on failure, for instance for a path that is not absolute, and a
    // std::string cannot be made from null.
    return uri ? uri : "";
}

// Renames without ever replacing a file that appeared meanwhile; 0 or the error number.
int renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // EINVAL means the file system does not know the flag, ENOSYS that the kernel lacks the call.
    // Other errors, EEXIST among them, go back to complete, which decides on them.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system without that kind of rename: a new link fails as well if the name
    // is taken.
    if (link(from.c_str(), to.c_str()) != 0) {
        return errno;
    }
    // Until here both names lead to the same file; removing the old one finishes the move.
    unlink(from.c_str());
    return 0;
}

void showUri(GtkWidget* widget, const std::string& uri) {
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    // The topmost widget is no window when the row is not placed in one; the request then goes out
    // without a parent.
    gtk_show_uri_on_window(GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr, uri.c_str(),
                           gtk_get_current_event_time(), nullptr);
}

// The file manager shows the folder with the file selected; where none answers, the
// folder opens in the default application.
void showInFolder(GtkWidget* widget, const std::string& path) {
    g_autofree gchar* folder = g_path_get_dirname(path.c_str());
    const std::string folderUri = fileUri(folder);
    GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    if (!bus) {
        showUri(widget, folderUri);
        return;
    }
    // The answer arrives after this function has returned, when the row may have been dismissed,
    // so the request holds its own reference to the widget and its own copy of the address.
    struct Request {
        GObjectPtr<GtkWidget> widget;
        std::string folderUri;
    };
    const std::string item = fileUri(path);
    const gchar* items[] = {item.c_str(), nullptr};
    g_dbus_connection_call(
        bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", items, ""), nullptr,
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
        [](GObject* connection, GAsyncResult* result, gpointer data) {
            // Takes ownership back from the bare pointer, so that the request is freed whether the
            // call succeeded or not.
            const std::unique_ptr<Request> request(static_cast<Request*>(data));
            GVariant* reply =
                g_dbus_connection_call_finish(G_DBUS_CONNECTION(connection), result, nullptr);
            if (reply) {
                g_variant_unref(reply);
            } else {
                // No reply means the call failed, for instance because no file manager offers this
                // service.
                showUri(request->widget.get(), request->folderUri);
            }
        },
        new Request{GObjectPtr<GtkWidget>::retain(widget), folderUri});
}

} // namespace

// One download with its paths and its row. Signal handlers keep its address, so it lives on the
// heap and is not moved. The widgets are borrowed from the box that contains them, while the
// download is held by a reference.
struct DownloadBar::Entry {
    // Starting lasts until a destination is chosen. In Starting and Running a download can be
    // cancelled and its paths count as taken; the other three are ends.
    enum class State { Starting, Running, Done, Failed, Cancelled };

    DownloadBar* bar;
    GObjectPtr<WebKitDownload> download;
    State state = State::Starting;
    std::string folder;
    // Empty until the destination is decided; update shows "…" meanwhile.
    std::string finalPath;
    std::string partialPath;
    GtkWidget* row;
    GtkWidget* name;
    GtkWidget* progress;
    GtkWidget* status;
    GtkWidget* cancel;
    GtkWidget* open;
    GtkWidget* show;
};

DownloadBar::DownloadBar(UiLanguage language)
    : language_(language),
      box_(GTK_WIDGET(g_object_ref_sink(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)))) {
    // Showing the whole window must not reveal an empty bar; add shows it with the first download.
    gtk_widget_set_no_show_all(box_, TRUE);
    // The window may go before this object does. The destructor then calls stop a second time,
    // which finds no entries left.
    g_signal_connect_swapped(box_, "destroy", G_CALLBACK(+[](DownloadBar* bar) { bar->stop(); }),
                             this);
    gtk_style_context_add_class(gtk_widget_get_style_context(box_), "background");
}

DownloadBar::~DownloadBar() {
    stop();
    // Must come before the reference is given up, or destroying the box could call stop on a bar
    // that is going away.
    g_signal_handlers_disconnect_by_data(box_, this);
    g_object_unref(box_);
}

void DownloadBar::stop() {
    // A download still running when its window goes is cancelled: the engine removes its
    // partial file, and no file is left looking complete.
    for (const auto& entry : entries_) {
        // Disconnected before cancelling, because the signals that cancelling causes would
        // otherwise reach an Entry about to be freed.
        g_signal_handlers_disconnect_by_data(entry->download.get(), entry.get());
        if (entry->state == Entry::State::Starting || entry->state == Entry::State::Running) {
            webkit_download_cancel(entry->download.get());
        }
    }
    entries_.clear();
}

void DownloadBar::add(WebKitDownload* download) {
    Entry& entry = makeRow(download);
    g_signal_connect(download, "decide-destination", G_CALLBACK(onDecideDestination), &entry);
    g_signal_connect(download, "received-data", G_CALLBACK(onReceivedData), &entry);
    g_signal_connect(download, "failed", G_CALLBACK(onFailed), &entry);
    g_signal_connect(download, "finished", G_CALLBACK(onFinished), &entry);
    gtk_widget_show(box_);
    // Needed at once: makeRow shows every widget of the row, and this hides the buttons that do
    // not fit a download just starting.
    update(entry);
}

DownloadBar::Entry& DownloadBar::makeRow(WebKitDownload* download) {
    auto made = std::make_unique<Entry>();
    Entry& entry = *made;
    entry.bar = this;
    entry.download = GObjectPtr<WebKitDownload>::retain(download);
    entry.row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_container_set_border_width(GTK_CONTAINER(entry.row), 6);
    GtkWidget* text = gtk_box_new(GTK_ORIENTATION_VERTICAL, 3);
    entry.name = gtk_label_new("");
    entry.progress = gtk_progress_bar_new();
    entry.status = gtk_label_new("");
    gtk_label_set_ellipsize(GTK_LABEL(entry.name), PANGO_ELLIPSIZE_MIDDLE);
    gtk_label_set_xalign(GTK_LABEL(entry.name), 0);
    gtk_label_set_xalign(GTK_LABEL(entry.status), 0);
    gtk_style_context_add_class(gtk_widget_get_style_context(entry.status), "dim-label");
    gtk_box_pack_start(GTK_BOX(text), entry.name, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(text), entry.progress, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(text), entry.status, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(entry.row), text, TRUE, TRUE, 0);

    entry.cancel = gtk_button_new_with_mnemonic(uiText(UiText::Cancel, language_));
    entry.open = gtk_button_new_with_mnemonic(uiText(UiText::Open, language_));
    entry.show = gtk_button_new_with_mnemonic(uiText(UiText::ShowInFolder, language_));
    GtkWidget* close = gtk_button_new_from_icon_name("window-close-symbolic", GTK_ICON_SIZE_BUTTON);
    gtk_widget_set_tooltip_text(close, uiText(UiText::Close, language_));
    gtk_button_set_relief(GTK_BUTTON(close), GTK_RELIEF_NONE);
    for (GtkWidget* button : {entry.cancel, entry.open, entry.show, close}) {
        gtk_widget_set_valign(button, GTK_ALIGN_CENTER);
        gtk_box_pack_start(GTK_BOX(entry.row), button, FALSE, FALSE, 0);
    }
    // Leaves the state alone: the engine answers with its failed signal, and onFailed then records
    // the cancellation.
    g_signal_connect_swapped(
        entry.cancel, "clicked",
        G_CALLBACK(+[](Entry* e) { webkit_download_cancel(e->download.get()); }), &entry);
    g_signal_connect_swapped(entry.open, "clicked",
                             G_CALLBACK(+[](Entry* e) { showUri(e->row, fileUri(e->finalPath)); }),
                             &entry);
    g_signal_connect_swapped(entry.show, "clicked",
                             G_CALLBACK(+[](Entry* e) { showInFolder(e->row, e->finalPath); }),
                             &entry);
    // dismiss frees the Entry, so nothing may use it after this call.
    g_signal_connect_swapped(close, "clicked", G_CALLBACK(+[](Entry* e) { e->bar->dismiss(e); }),
                             &entry);

    GtkWidget* separator = gtk_separator_new(GTK_ORIENTATION_HORIZONTAL);
    GtkWidget* framed = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(framed), separator, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(framed), entry.row, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box_), framed, FALSE, FALSE, 0);
    applyTextDirection(framed, language_);
    gtk_widget_show_all(framed);
    // From here on the row means the outer box, so that destroying it takes the separator along.
    entry.row = framed;
    entries_.push_back(std::move(made));
    // Still valid after the move into the list, since only the pointer moved and not the Entry.
    return entry;
}

bool DownloadBar::taken(const std::string& path, const Entry& asking) const {
    // Its own partial file is no obstacle to the download that asks.
    if (path == asking.partialPath) {
        return false;
    }
    struct stat info;
    // Unlike stat, lstat does not follow links, so a symbolic link that points nowhere also holds
    // its name.
    if (lstat(path.c_str(), &info) == 0) {
        return true;
    }
    for (const auto& other : entries_) {
        // A running download has claimed a final name that is not on disk yet. If two downloads
        // are both suggested "a.pdf", the second finds the name here though no such file exists.
        // Finished ones need no check, as their file is on disk.
        if (other.get() != &asking &&
            (other->state == Entry::State::Starting || other->state == Entry::State::Running) &&
            (other->finalPath == path || other->partialPath == path)) {
            return true;
        }
    }
    return false;
}

void DownloadBar::decideDestination(Entry& entry, const char* suggested) {
    // Kept in the Entry, so that complete looks for a free name in the same folder even if the
    // user's setting changes meanwhile.
    entry.folder = downloadsFolder();
    g_mkdir_with_parents(entry.folder.c_str(), 0755);
    const std::string name =
        freeDownloadName(safeDownloadName(suggested ? suggested : ""), [&](const std::string& n) {
            return taken(inFolder(entry.folder, n), entry);
        });
    entry.finalPath = inFolder(entry.folder, name);
    // The final name appears only once the file is whole; until then the data lies under this one.
    entry.partialPath = inFolder(entry.folder, partialDownloadName(name));
    entry.state = Entry::State::Running;
    // The engine fails rather than replace a file, and then removes the file it found; the
    // partial name was checked to be free just now.
    webkit_download_set_allow_overwrite(entry.download.get(), FALSE);
    webkit_download_set_destination(entry.download.get(), fileUri(entry.partialPath).c_str());
}

void DownloadBar::complete(Entry& entry) {
    // Taken once, before the loop changes finalPath, so that each retry starts from the name
    // decided at first and not from an already altered one.
    g_autofree gchar* chosen = g_path_get_basename(entry.finalPath.c_str());
    for (;;) {
        // Someone may have made a file of this name meanwhile: then the next free one.
        const std::string name = freeDownloadName(
            chosen, [&](const std::string& n) { return taken(inFolder(entry.folder, n), entry); });
        entry.finalPath = inFolder(entry.folder, name);
        const int error = renameWithoutReplacing(entry.partialPath, entry.finalPath);
        if (error == 0) {
            entry.state = Entry::State::Done;
            return;
        }
        // EEXIST means that the name was taken between the check and the rename, so the search
        // runs again; any other error would not go away by choosing another name.
        if (error != EEXIST) {
            // The whole file stays under its partial name; nothing is lost.
            entry.finalPath = entry.partialPath;
            // With finalPath changed, the row shows the name the file really has.
            entry.state = Entry::State::Failed;
            return;
        }
    }
}

void DownloadBar::update(Entry& entry) {
    using State = Entry::State;
    // Both branches give a newly allocated string, as g_autofree frees whichever was chosen.
    g_autofree gchar* name =
        entry.finalPath.empty() ? g_strdup("…") : g_path_get_basename(entry.finalPath.c_str());
    gtk_label_set_text(GTK_LABEL(entry.name), name);
    WebKitDownload* download = entry.download.get();
    const guint64 received = webkit_download_get_received_data_length(download);
    WebKitURIResponse* response = webkit_download_get_response(download);
    // Zero stands for an unknown size, either because no response has come yet or because it gave
    // no length. The bar then pulses instead of filling; with 3 of 12 bytes it stands at 0.25.
    const guint64 total = response ? webkit_uri_response_get_content_length(response) : 0;
    std::string status;
    switch (entry.state) {
    case State::Starting:
    case State::Running:
        status = downloadProgressText(received, total, language_);
        if (total > 0) {
            gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(entry.progress),
                                          double(received) / double(total));
        } else {
            gtk_progress_bar_pulse(GTK_PROGRESS_BAR(entry.progress));
        }
        break;
    case State::Done:
        status = downloadDoneText(received, language_);
        break;
    case State::Failed:
        status = uiText(UiText::DownloadFailed, language_);
        break;
    case State::Cancelled:
        status = uiText(UiText::DownloadCancelled, language_);
        break;
    }
    gtk_label_set_text(GTK_LABEL(entry.status), status.c_str());
    // Progress and cancelling go with an unfinished download, opening and showing only with a
    // completed one; after a failure or cancellation just the texts and the close button remain.
    const bool running = entry.state == State::Starting || entry.state == State::Running;
    gtk_widget_set_visible(entry.progress, running);
    gtk_widget_set_visible(entry.cancel, running);
    gtk_widget_set_visible(entry.open, entry.state == State::Done);
    gtk_widget_set_visible(entry.show, entry.state == State::Done);
}

void DownloadBar::dismiss(Entry* entry) {
    // As in stop, the handlers go first, so that cancelling cannot call back into this Entry.
    g_signal_handlers_disconnect_by_data(entry->download.get(), entry);
    if (entry->state == Entry::State::Starting || entry->state == Entry::State::Running) {
        webkit_download_cancel(entry->download.get());
    }
    // Must precede the removal below, which frees the Entry holding this pointer. The row's
    // buttons and their click handlers go with it.
    gtk_widget_destroy(entry->row);
    entries_.remove_if([entry](const auto& held) { return held.get() == entry; });
    if (entries_.empty()) {
        gtk_widget_hide(box_);
    }
}

gboolean DownloadBar::onDecideDestination(WebKitDownload*, gchar* suggested, gpointer data) {
    auto* entry = static_cast<Entry*>(data);
    entry->bar->decideDestination(*entry, suggested);
    // Replaces the "…" with the name just chosen.
    entry->bar->update(*entry);
    // TRUE tells the engine that the destination is settled, so no further handler is asked.
    return TRUE;
}

void DownloadBar::onReceivedData(WebKitDownload*, guint64, gpointer data) {
    auto* entry = static_cast<Entry*>(data);
    // The size of the new piece is not needed, as update reads the running total from the
    // download.
    entry->bar->update(*entry);
}

void DownloadBar::onFailed(WebKitDownload*, GError* error, gpointer data) {
    auto* entry = static_cast<Entry*>(data);
    // The Cancel button ends up here too: its error code is what tells a wish of the user from a
    // real failure.
    entry->state =
        g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)
            ? Entry::State::Cancelled
            : Entry::State::Failed;
    entry->bar->update(*entry);
}

void DownloadBar::onFinished(WebKitDownload*, gpointer data) {
    auto* entry = static_cast<Entry*>(data);
    // The engine says finished after a failure too.
    if (entry->state == Entry::State::Running) {
        entry->bar->complete(*entry);
    }
    // complete has by now set Done or Failed; after an earlier failure this merely shows the same
    // state again.
    entry->bar->update(*entry);
}

} // namespace vimlo
