#pragma once

#include <webkit2/webkit2.h>

#include <vector>

#include "conveniences/ui_texts.h"
#include "platform/posix/gobject_ptr.h"
#include "platform/posix/signal_connection.h"

namespace vimlo {

// The find bar above a web view: searches as the user types with the engine's find
// controller, steps through the matches and says how many there are.
class FindBar {
  public:
    FindBar(WebKitWebView* view, UiLanguage language);
    ~FindBar();
    FindBar(const FindBar&) = delete;
    FindBar& operator=(const FindBar&) = delete;

    GtkWidget* widget() const { return bar_.get(); }
    // Shows the bar, or focuses it again with its text selected.
    void open();
    // The next or previous match; opens the bar when it is closed.
    void step(bool forward);
    // The web view is going: the bar no longer touches it.
    void detach();

  private:
    void search();
    void showCount(const char* text);
    gboolean onEntryKey(GtkWidget*, GdkEventKey* event);
    void onModeChanged(GObject*, GParamSpec*);
    void onCounted(WebKitFindController*, guint count);
    void onNotFound(WebKitFindController*);

    WebKitWebView* view_;
    WebKitFindController* finder_;
    UiLanguage language_;
    GObjectPtr<GtkWidget> bar_; // held, so that it outlives its window
    GtkWidget* entry_;
    GtkWidget* count_;
    // The entry's text is being searched for (and highlighted) in the page.
    bool searching_ = false;
    std::vector<SignalConnection> connections_;
    std::vector<SignalConnection> finderConnections_;
};

} // namespace vimlo
