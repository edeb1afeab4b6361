#pragma once

#include <webkit2/webkit2.h>

#include <list>
#include <memory>
#include <string>

#include "conveniences/ui_texts.h"

namespace vimlo {

// The downloads of a web view, each saved in the user's Downloads folder under a name
// that no file has yet, and shown in a bar below the page: name, progress and size while
// it runs, then a way to open the file or show its folder, or what went wrong.
class DownloadBar {
  public:
    explicit DownloadBar(UiLanguage language);
    ~DownloadBar();
    DownloadBar(const DownloadBar&) = delete;
    DownloadBar& operator=(const DownloadBar&) = delete;

    GtkWidget* widget() const { return box_; }
    // A download the engine started for this bar's web view.
    void add(WebKitDownload* download);

  private:
    struct Entry;

    // Lets go of every download, cancelling those still running.
    void stop();
    Entry& makeRow(WebKitDownload* download);
    void decideDestination(Entry& entry, const char* suggested);
    void complete(Entry& entry);
    void update(Entry& entry);
    void dismiss(Entry* entry);
    // Held by a file or symbolic link, or by another download's final or partial file.
    bool taken(const std::string& path, const Entry& asking) const;

    static gboolean onDecideDestination(WebKitDownload*, gchar* suggested, gpointer entry);
    static void onReceivedData(WebKitDownload*, guint64, gpointer entry);
    static void onFailed(WebKitDownload*, GError* error, gpointer entry);
    static void onFinished(WebKitDownload*, gpointer entry);

    UiLanguage language_;
    GtkWidget* box_; // held, so that it outlives its window
    std::list<std::unique_ptr<Entry>> entries_;
};

} // namespace vimlo
