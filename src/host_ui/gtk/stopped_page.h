#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "conveniences/ui_texts.h"
#include "platform/posix/gobject_ptr.h"
#include "platform/posix/signal_connection.h"

namespace vimlo {

// What the window shows in place of a page whose web process has ended (it crashed, or the
// system ended it): that the page stopped, and a way to load it again. Made of the
// program's own widgets, so it needs no web process to be shown.
class StoppedPage {
  public:
    StoppedPage(UiLanguage language, std::function<void()> reload);
    StoppedPage(const StoppedPage&) = delete;
    StoppedPage& operator=(const StoppedPage&) = delete;

    GtkWidget* widget() const { return page_.get(); }
    // Puts the keyboard focus on Reload, away from the web view that has no page.
    void focus();

  private:
    std::function<void()> reload_;
    GObjectPtr<GtkWidget> page_;
    GtkWidget* button_;
    SignalConnection clicked_;
};

} // namespace vimlo
