#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <vector>

#include "conveniences/ui_texts.h"
#include "platform/posix/gobject_ptr.h"
#include "platform/posix/signal_connection.h"
#include "platform/posix/timeout.h"

namespace vimlo {

// The bar at the foot of a page whose engine process stopped answering: "This page is not
// responding", with Wait and Reload. Made of the program's own widgets, so it shows while
// the page cannot draw; it lies over the page and takes no click or key for its first half
// second, so that a click meant for the page cannot reload it.
class UnresponsiveBar {
  public:
    UnresponsiveBar(UiLanguage language, std::function<void()> wait, std::function<void()> reload);
    UnresponsiveBar(const UnresponsiveBar&) = delete;
    UnresponsiveBar& operator=(const UnresponsiveBar&) = delete;

    GtkWidget* widget() const { return bar_.get(); }
    void show();
    void hide();

  private:
    GObjectPtr<GtkWidget> bar_;
    GtkWidget* buttons_;
    Timeout arming_;
    std::vector<SignalConnection> connections_;
};

} // namespace vimlo
