#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "conveniences/ui_texts.h"
#include "platform/posix/gobject_ptr.h"
#include "platform/posix/signal_connection.h"

namespace vimlo {

// The downloads of a web view, and a bar below the page that shows them, newest first:
// name, progress and size while one runs, then a way to open the file or show its folder,
// or what went wrong. The engine writes into a working folder of the program's own inside
// the Downloads folder; a finished file is moved out of it under a name no file has, so a
// download never moves or replaces a file of the user's. The bar scrolls past a few rows:
// it never makes the window larger.
class DownloadBar {
  public:
    using Release = std::function<void(bool allowed)>;

    explicit DownloadBar(UiLanguage language);
    ~DownloadBar();
    DownloadBar(const DownloadBar&) = delete;
    DownloadBar& operator=(const DownloadBar&) = delete;

    GtkWidget* widget() const { return bar_.get(); }
    // A download the engine started for this bar's web view.
    void add(WebKitDownload* download);
    // A download that waits, unseen and writing nothing, until the returned function says
    // whether it may go on; nullptr (and the download cancelled) when too many wait
    // (DownloadStarts::anotherMayWait).
    Release addWaiting(WebKitDownload* download);

  private:
    struct Entry;

    // Lets go of every download, cancelling those still running.
    void stop();
    Entry& makeEntry(WebKitDownload* download);
    void showRow(Entry& entry);
    void release(Entry* entry, bool allowed);
    void decideDestination(Entry& entry, const std::string& suggested);
    void complete(Entry& entry);
    void removeWorkFiles(const Entry& entry);
    void removeUnusedWorkFolder();
    void update(Entry& entry);
    void dismiss(Entry* entry);
    void clearFinished();
    void updateClearButton();
    // A name in the working folder that the engine may use without touching another file.
    bool takenForTheEngine(const std::string& folder, const std::string& name) const;

    gboolean decideDestinationNowOrLater(Entry& entry, const char* suggested);
    void failed(Entry& entry, GError* error);
    void finished(Entry& entry);

    UiLanguage language_;
    // Where finished files go, and the program's working folder inside it.
    const std::string folder_;
    const std::string workFolder_;
    GObjectPtr<GtkWidget> bar_;
    GtkWidget* rows_;
    GtkWidget* clear_;
    std::list<std::unique_ptr<Entry>> entries_;
    std::vector<SignalConnection> connections_;
};

} // namespace vimlo
