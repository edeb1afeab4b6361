/*
 * Takes each download from the engine's signals to a file in the Downloads folder, and draws its
 * row on the way. An Entry in entries_ holds the state: decideDestination gives the engine a path
 * in the working folder, and finished either moves the file out through complete or deletes what
 * is left. The engine reports a failure before it says finished, so failed only records the state
 * and finished cleans up. The signal handlers hold references to their Entry, so its connections
 * are cut before it is removed from the list.
 */
#include "host_ui/gtk/download_bar.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include "conveniences/download_name.h"
#include "conveniences/download_starts.h"
#include "host_ui/gtk/bar_buttons.h"
#include "host_ui/gtk/text_direction.h"
#include "platform/posix/gobject_ptr.h"
#include "platform/posix/private_folder.h"
#include "platform/posix/rename_without_replacing.h"
#include "platform/posix/user_data_callback.h"
#include "platform/user_folders.h"

namespace vimlo {
namespace {

// The bar's rows scroll past this height.
constexpr int maxHeight = 180;

std::string inFolder(const std::string& folder, const std::string& name) {
    g_autofree gchar* path = g_build_filename(folder.c_str(), name.c_str(), nullptr);
    return path;
}

// The user's Downloads folder as the desktop names it; where it names none, Downloads in the
// home folder.
std::string downloadsFolder() {
    if (std::optional<std::string> named = userFolder(UserFolder::Downloads)) {
        return *std::move(named);
    }
    return inFolder(userFolder(UserFolder::Home).value_or(std::string()), "Downloads");
}

// Gives an empty string for a path that cannot be made into a URI, such as a relative one.
std::string fileUri(const std::string& path) {
    g_autofree gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    return uri ? uri : "";
}

void showUri(GtkWidget* widget, const std::string& uri) {
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    // The topmost parent of a widget outside a window is not a window itself; the URI is then
    // opened without a parent.
    gtk_show_uri_on_window(GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr, uri.c_str(),
                           gtk_get_current_event_time(), nullptr);
}

// The file manager shows the folder with the file selected; where none answers, the
// folder opens in the default application.
void showInFolder(GtkWidget* widget, const std::string& path) {
    g_autofree gchar* folder = g_path_get_dirname(path.c_str());
    const std::string folderUri = fileUri(folder);
    // Without a session bus there is no file manager to ask, so the folder is opened directly.
    GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    if (!bus) {
        showUri(widget, folderUri);
        return;
    }
    const std::string item = fileUri(path);
    const gchar* items[] = {item.c_str(), nullptr};
    // The answer comes after this function has returned, and the row may have been dismissed by
    // then. The callback therefore keeps its own reference to the widget and its own copy of the
    // folder's URI.
    const auto answered = callOnce<void(GObject*, GAsyncResult*)>(
        [widget = GObjectPtr<GtkWidget>::retain(widget), folderUri](GObject* connection,
                                                                    GAsyncResult* result) {
            GVariant* reply =
                g_dbus_connection_call_finish(G_DBUS_CONNECTION(connection), result, nullptr);
            if (reply) {
                g_variant_unref(reply);
            } else {
                showUri(widget.get(), folderUri);
            }
        });
    // The ^as format copies the null-terminated array into the message, so item and items need not
    // live until the answer. The second argument is the startup id, left empty.
    g_dbus_connection_call(bus.get(), "org.freedesktop.FileManager1",
                           "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
                           "ShowItems", g_variant_new("(^ass)", items, ""), nullptr,
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, answered.function, answered.data);
}

} // namespace

// One download and, once it is shown, its row. It is held by pointer in a list, so its address
// stays the same while other entries come and go, and the signal handlers can refer to it. The
// widget pointers without a default are set only in showRow: check that row is not null before
// using them.
struct DownloadBar::Entry {
    // Waiting lasts until the user has decided, Starting until the engine has been given a
    // destination, and Running until it reports the end. The other three are final.
    enum class State { Waiting, Starting, Running, Done, Failed, Cancelled };

    DownloadBar* bar;
    GObjectPtr<WebKitDownload> download;
    State state = State::Starting;
    // Failed because the working folder could not be trusted: nothing was written.
    bool folderUnsafe = false;
    // What the engine suggested, once it has asked where the file goes.
    std::optional<std::string> suggested;
    std::string name; // shown while it runs
    // Empty until a destination has been chosen, which tells removeWorkFiles that there is nothing
    // to delete.
    std::string workPath;
    // Set by complete; when the move fails it names the file still in the working folder.
    std::string finalPath;
    // Null while the download waits unseen. At the end of showRow it becomes the outer box, which
    // holds the separator too.
    GtkWidget* row = nullptr;
    GtkWidget* label;
    GtkWidget* progress;
    GtkWidget* status;
    GtkWidget* cancel;
    GtkWidget* open;
    GtkWidget* show;

    // The download's signals, and the row's buttons.
    std::vector<SignalConnection> connections;

    // Waiting is not counted, so code that must also reach waiting downloads, such as stop, has to
    // test for it separately.
    bool running() const { return state == State::Starting || state == State::Running; }
};

DownloadBar::DownloadBar(UiLanguage language)
    : language_(language), folder_(downloadsFolder()),
      workFolder_(inFolder(folder_, std::string(downloadWorkFolderName))),
      bar_(GObjectPtr<GtkWidget>::sink(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0))),
      rows_(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)),
      clear_(iconButton("edit-clear-all-symbolic", UiText::ClearFinished, language)) {
    // A show_all on the window passes the bar by, so it stays hidden until showRow shows it for
    // the first download.
    gtk_widget_set_no_show_all(bar_.get(), TRUE);
    gtk_style_context_add_class(gtk_widget_get_style_context(bar_.get()), "background");
    // A few rows high at most; the rest scroll.
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER,
                                   GTK_POLICY_AUTOMATIC);
    // The scroller grows with its rows up to maxHeight; without this it would stay at its small
    // minimum height.
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scroller), TRUE);
    gtk_scrolled_window_set_max_content_height(GTK_SCROLLED_WINDOW(scroller), maxHeight);
    gtk_container_add(GTK_CONTAINER(scroller), rows_);
    gtk_button_set_relief(GTK_BUTTON(clear_), GTK_RELIEF_NONE);
    gtk_widget_set_valign(clear_, GTK_ALIGN_START);
    gtk_widget_set_margin_top(clear_, 6);
    gtk_widget_set_margin_end(clear_, 6);
    // Only updateClearButton decides whether this button is seen, so the show_all on the body
    // below must not reveal it.
    gtk_widget_set_no_show_all(clear_, TRUE);
    connections_.emplace_back(clear_, "clicked", [this](GtkButton*) { clearFinished(); });
    // In a column as tall as the rows: the toolkit orders Tab by the middle of each part, and
    // so reaches the button after the rows beside it, as they are read.
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(column), clear_, FALSE, FALSE, 0);
    GtkWidget* body = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_box_pack_start(GTK_BOX(body), scroller, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(body), column, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(bar_.get()), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE,
                       FALSE, 0);
    gtk_box_pack_start(GTK_BOX(bar_.get()), body, TRUE, TRUE, 0);
    applyTextDirection(bar_.get(), language_);
    gtk_widget_show_all(body);
    // The window may destroy the widget while this object lives on; the downloads are let go at
    // that moment. When the destructor calls stop again, it finds the list empty.
    connections_.emplace_back(bar_.get(), "destroy", [this](GtkWidget*) { stop(); });
}

DownloadBar::~DownloadBar() {
    stop();
    // Cut before bar_ is released, so that its destruction does not call back into this object.
    connections_.clear();
}

void DownloadBar::stop() {
    // A download still running when its window goes is cancelled: the engine removes its
    // working file, and no file is left looking complete.
    for (const auto& entry : entries_) {
        // Cancelling makes the engine emit failed and finished. With the handlers cut first, these
        // do not reach an entry that is about to go, which is why the working files are removed
        // here by hand.
        entry->connections.clear();
        if (entry->running() || entry->state == Entry::State::Waiting) {
            webkit_download_cancel(entry->download.get());
            removeWorkFiles(*entry);
        }
    }
    entries_.clear();
    // Comes after the list is emptied, since an entry still marked Running would keep the folder.
    removeUnusedWorkFolder();
}

void DownloadBar::add(WebKitDownload* download) {
    Entry& entry = makeEntry(download);
    showRow(entry);
}

DownloadBar::Release DownloadBar::addWaiting(WebKitDownload* download) {
    const auto waiting = std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) {
        return entry->state == Entry::State::Waiting;
    });
    // The check comes before makeEntry, so a download that is turned away leaves neither an entry
    // nor handlers behind.
    if (!DownloadStarts::anotherMayWait(std::size_t(waiting))) {
        webkit_download_cancel(download);
        return nullptr;
    }
    Entry& entry = makeEntry(download);
    // Set before control returns to the main loop, so a request for a destination finds the entry
    // waiting and is only noted down.
    entry.state = Entry::State::Waiting;
    // The function refers to the entry by address and relies on it still being in the list when it
    // is called.
    return [this, held = &entry](bool allowed) { release(held, allowed); };
}

// Connects the engine's signals and adds the entry without a row. The handlers can capture the
// reference before push_back, because moving the unique_ptr does not move the Entry it owns.
DownloadBar::Entry& DownloadBar::makeEntry(WebKitDownload* download) {
    auto made = std::make_unique<Entry>();
    Entry& entry = *made;
    entry.bar = this;
    entry.download = GObjectPtr<WebKitDownload>::retain(download);
    entry.connections.emplace_back(download, "decide-destination",
                                   [this, &entry](WebKitDownload*, gchar* suggested) {
                                       return decideDestinationNowOrLater(entry, suggested);
                                   });
    entry.connections.emplace_back(download, "received-data",
                                   [this, &entry](WebKitDownload*, guint64) { update(entry); });
    entry.connections.emplace_back(
        download, "failed",
        [this, &entry](WebKitDownload*, GError* error) { failed(entry, error); });
    entry.connections.emplace_back(download, "finished",
                                   [this, &entry](WebKitDownload*) { finished(entry); });
    entries_.push_back(std::move(made));
    return entry;
}

void DownloadBar::release(Entry* entry, bool allowed) {
    if (!allowed) {
        // A refused download has no row and was never given a working path, so once its handlers
        // are cut and it is cancelled, dropping the entry is enough.
        entry->connections.clear();
        webkit_download_cancel(entry->download.get());
        entries_.remove_if([entry](const auto& held) { return held.get() == entry; });
        return;
    }
    // The state changes before showRow, whose update shows the progress and the Cancel button only
    // for a running entry. It also lets a request for a destination that comes later be answered
    // at once.
    entry->state = Entry::State::Starting;
    showRow(*entry);
    // The engine asked for a destination while the download waited: it is told now.
    if (entry->suggested) {
        decideDestination(*entry, *entry->suggested);
        update(*entry);
    }
}

void DownloadBar::showRow(Entry& entry) {
    entry.row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_container_set_border_width(GTK_CONTAINER(entry.row), 6);
    GtkWidget* text = gtk_box_new(GTK_ORIENTATION_VERTICAL, 3);
    entry.label = gtk_label_new("");
    entry.progress = gtk_progress_bar_new();
    entry.status = gtk_label_new("");
    gtk_label_set_ellipsize(GTK_LABEL(entry.label), PANGO_ELLIPSIZE_MIDDLE);
    gtk_label_set_ellipsize(GTK_LABEL(entry.status), PANGO_ELLIPSIZE_END);
    gtk_label_set_xalign(GTK_LABEL(entry.label), 0);
    gtk_label_set_xalign(GTK_LABEL(entry.status), 0);
    gtk_style_context_add_class(gtk_widget_get_style_context(entry.status), "dim-label");
    gtk_box_pack_start(GTK_BOX(text), entry.label, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(text), entry.progress, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(text), entry.status, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(entry.row), text, TRUE, TRUE, 0);

    entry.cancel = labelButton(UiText::Cancel, language_);
    entry.open = labelButton(UiText::Open, language_);
    entry.show = labelButton(UiText::ShowInFolder, language_);
    GtkWidget* close = iconButton("window-close-symbolic", UiText::RemoveDownload, language_);
    gtk_button_set_relief(GTK_BUTTON(close), GTK_RELIEF_NONE);
    for (GtkWidget* button : {entry.cancel, entry.open, entry.show, close}) {
        gtk_widget_set_valign(button, GTK_ALIGN_CENTER);
        gtk_box_pack_start(GTK_BOX(entry.row), button, FALSE, FALSE, 0);
    }
    // Only asks the engine to stop. The row changes when the failed signal arrives with the
    // cancelled error, and finished then removes the working files.
    entry.connections.emplace_back(entry.cancel, "clicked", [&entry](GtkButton*) {
        webkit_download_cancel(entry.download.get());
    });
    // The row is read at the time of the click, when it is already the outer box set at the end of
    // this method.
    entry.connections.emplace_back(entry.open, "clicked", [&entry](GtkButton*) {
        showUri(entry.row, fileUri(entry.finalPath));
    });
    entry.connections.emplace_back(
        entry.show, "clicked", [&entry](GtkButton*) { showInFolder(entry.row, entry.finalPath); });
    entry.connections.emplace_back(close, "clicked",
                                   [this, &entry](GtkButton*) { dismiss(&entry); });

    GtkWidget* framed = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(framed), entry.row, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(framed), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE,
                       0);
    // The newest first, where it is seen without scrolling.
    gtk_box_pack_start(GTK_BOX(rows_), framed, FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(rows_), framed, 0);
    applyTextDirection(framed, language_);
    gtk_widget_show_all(framed);
    // From here on the row includes its separator, so that dismiss takes both away together.
    entry.row = framed;
    gtk_widget_show(bar_.get());
    // show_all has made every button visible; update hides those that do not fit the state.
    update(entry);
}

// True when the name cannot be used. It tests each file the engine may write for that name, not
// just the name itself, as one of the others could also hit an existing file.
bool DownloadBar::takenForTheEngine(const std::string& folder, const std::string& name) const {
    for (const std::string& written : engineDownloadNames(name)) {
        const std::string path = inFolder(folder, written);
        struct stat info;
        // lstat looks at a link itself, so even a link that leads nowhere counts as taken.
        if (lstat(path.c_str(), &info) == 0) {
            return true;
        }
        for (const auto& other : entries_) {
            // A download may have been given its path before the engine has made the file, so the
            // disk alone does not show that the name is in use.
            if (other->running() && other->workPath == path) {
                return true;
            }
        }
    }
    return false;
}

void DownloadBar::decideDestination(Entry& entry, const std::string& suggested) {
    // Kept as the name the file should have in the end; the name in the working folder may differ,
    // and complete starts again from this one.
    entry.name = safeDownloadName(suggested);
    // A working folder planted as a link, or someone else's, would take the page's bytes
    // wherever it leads: the download fails instead, and the engine writes nothing.
    g_mkdir_with_parents(folder_.c_str(), 0700);
    if (const Result<void> made = makePrivateFolder(workFolder_); !made.ok()) {
        std::fprintf(stderr, "Zorvel Vimlo: download refused: %s\n",
                     made.failure().message.c_str());
        // Both fields are set before the cancel, whose failed signal would otherwise turn the
        // entry into a cancelled one and hide the reason from the user.
        entry.state = Entry::State::Failed;
        entry.folderUnsafe = true;
        webkit_download_cancel(entry.download.get());
        return;
    }
    const std::string name = freeDownloadName(
        entry.name, [&](const std::string& n) { return takenForTheEngine(workFolder_, n); });
    entry.workPath = inFolder(workFolder_, name);
    entry.state = Entry::State::Running;
    // The name was free a moment ago; if a file has appeared there since, the engine must fail and
    // not write over it.
    webkit_download_set_allow_overwrite(entry.download.get(), FALSE);
    webkit_download_set_destination(entry.download.get(), fileUri(entry.workPath).c_str());
}

// Moves the finished file to a free name in the Downloads folder and leaves the entry Done or
// Failed. Each round looks for a free name afresh, so a file that took the last one is seen and
// passed over.
void DownloadBar::complete(Entry& entry) {
    for (;;) {
        // Someone may make a file of the free name before the move: then the next one.
        const std::string name = freeDownloadName(entry.name, [&](const std::string& n) {
            struct stat info;
            return lstat(inFolder(folder_, n).c_str(), &info) == 0;
        });
        entry.finalPath = inFolder(folder_, name);
        const int error = renameWithoutReplacing(entry.workPath, entry.finalPath);
        if (error == 0) {
            entry.state = Entry::State::Done;
            break;
        }
        // EEXIST alone is worth another try; any other error would most likely come back with the
        // next name too and keep the loop going.
        if (error != EEXIST) {
            // The whole file stays in the working folder; nothing is lost.
            entry.finalPath = entry.workPath;
            entry.state = Entry::State::Failed;
            break;
        }
    }
    // The entry is no longer Running here, so it does not hold the folder back itself. After a
    // failed move the file is still inside, and the folder stays.
    removeUnusedWorkFolder();
}

void DownloadBar::removeWorkFiles(const Entry& entry) {
    // The name was chosen so that none of these existed: they are all this download's.
    if (!entry.workPath.empty()) {
        // The helper gets the whole path here and not a bare name, so its results can be unlinked
        // as they are. Names the engine did not use fail to unlink, which does no harm.
        for (const std::string& written : engineDownloadNames(entry.workPath)) {
            unlink(written.c_str());
        }
    }
}

void DownloadBar::removeUnusedWorkFolder() {
    // Not while another download may be about to write into it.
    if (std::any_of(entries_.begin(), entries_.end(),
                    [](const auto& entry) { return entry->state == Entry::State::Running; })) {
        return;
    }
    // Only a folder of the user's own: one planted there is left as it was found.
    struct stat info;
    // lstat does not follow a link, so a link to a folder fails the directory test and is left
    // alone.
    if (lstat(workFolder_.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != geteuid()) {
        return;
    }
    // Fails, leaving it, while the engine still has a file in it.
    rmdir(workFolder_.c_str());
}

void DownloadBar::update(Entry& entry) {
    using State = Entry::State;
    // A waiting download has no widgets yet; showRow calls update again once they exist.
    if (!entry.row) {
        return;
    }
    // A finished file is shown under the name it really got, which can differ from the one first
    // wanted. Both branches return memory that g_autofree frees.
    g_autofree gchar* name = entry.state == State::Done
                                 ? g_path_get_basename(entry.finalPath.c_str())
                                 : g_strdup(entry.name.empty() ? "…" : entry.name.c_str());
    gtk_label_set_text(GTK_LABEL(entry.label), name);
    // The progress is told apart from the other downloads' by the file's name.
    setAccessibleName(entry.progress, name);
    WebKitDownload* download = entry.download.get();
    const guint64 received = webkit_download_get_received_data_length(download);
    WebKitURIResponse* response = webkit_download_get_response(download);
    // Zero stands for an unknown size, either because no response has come yet or because it names
    // no length.
    const guint64 total = response ? webkit_uri_response_get_content_length(response) : 0;
    std::string status;
    switch (entry.state) {
    // An entry leaves Waiting before it gets a row, so this case only completes the switch.
    case State::Waiting:
    case State::Starting:
    case State::Running:
        status = downloadProgressText(received, total, language_);
        // With 512 of 2048 bytes received the bar stands at 0.25. Without a total there is nothing
        // to divide by, and each update just moves the pulse on.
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
        status = uiText(entry.folderUnsafe ? UiText::DownloadFolderUnsafe : UiText::DownloadFailed,
                        language_);
        break;
    case State::Cancelled:
        status = uiText(UiText::DownloadCancelled, language_);
        break;
    }
    gtk_label_set_text(GTK_LABEL(entry.status), status.c_str());
    gtk_widget_set_visible(entry.progress, entry.running());
    gtk_widget_set_visible(entry.cancel, entry.running());
    gtk_widget_set_visible(entry.open, entry.state == State::Done);
    gtk_widget_set_visible(entry.show, entry.state == State::Done);
    // A change of state here may have made the first finished row, or the last one may have gone.
    updateClearButton();
}

// For entries with a row only. The handlers go first, so that the cancel and the destruction of
// the row do not call back into the entry, and the entry is freed last.
void DownloadBar::dismiss(Entry* entry) {
    entry->connections.clear();
    if (entry->running()) {
        webkit_download_cancel(entry->download.get());
    }
    gtk_widget_destroy(entry->row);
    entries_.remove_if([entry](const auto& held) { return held.get() == entry; });
    // Waiting downloads are still in the list but have no row, so they do not keep an empty bar
    // open.
    const bool anyShown = std::any_of(entries_.begin(), entries_.end(),
                                      [](const auto& held) { return held->row != nullptr; });
    if (!anyShown) {
        gtk_widget_hide(bar_.get());
    }
    updateClearButton();
}

void DownloadBar::clearFinished() {
    // dismiss takes entries out of entries_, which must not happen while the loop walks it, so the
    // pointers are collected first. Each dismiss frees only its own entry, and the rest stay good.
    std::vector<Entry*> finished;
    for (const auto& entry : entries_) {
        // The test for a row leaves out waiting downloads, which do not count as running either.
        if (entry->row && !entry->running()) {
            finished.push_back(entry.get());
        }
    }
    for (Entry* entry : finished) {
        dismiss(entry);
    }
}

void DownloadBar::updateClearButton() {
    const bool any = std::any_of(entries_.begin(), entries_.end(),
                                 [](const auto& entry) { return entry->row && !entry->running(); });
    gtk_widget_set_visible(clear_, any);
}

gboolean DownloadBar::decideDestinationNowOrLater(Entry& entry, const char* suggested) {
    const std::string name = suggested ? suggested : "";
    if (entry.state == Entry::State::Waiting) {
        // Answered later, once the user has said whether it may go on.
        entry.suggested = name;
        // TRUE says the request is handled, although the destination is only set when release is
        // called with true.
        return TRUE;
    }
    decideDestination(entry, name);
    update(entry);
    return TRUE;
}

void DownloadBar::failed(Entry& entry, GError* error) {
    // decideDestination cancelled this one itself, and the error would say that the user did. The
    // Failed state it set is kept.
    if (entry.folderUnsafe) {
        update(entry);
        return;
    }
    entry.state =
        g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)
            ? Entry::State::Cancelled
            : Entry::State::Failed;
    update(entry);
}

void DownloadBar::finished(Entry& entry) {
    // The engine says finished after a failure too.
    if (entry.state == Entry::State::Running) {
        complete(entry);
    } else {
        removeWorkFiles(entry);
        removeUnusedWorkFolder();
    }
    update(entry);
}

} // namespace vimlo
