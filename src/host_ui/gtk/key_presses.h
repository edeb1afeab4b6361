#pragma once

#include <gtk/gtk.h>

#include <optional>

#include "conveniences/shortcuts.h"

namespace vimlo {

// A GDK key event as the portable key press the program's shortcuts are decided on.
KeyPress keyPressOf(const GdkEventKey* event);

// The page was given a Tab that the engine may hand back once it has moved the focus out of
// the page itself: the window must not move it a second time, past the first control after
// the page (or before it, with Shift).
class PageTabs {
  public:
    // A key the web view was given.
    void pageGiven(const GdkEventKey* event);
    // True for the Tab the page was given, handed back to the window after the engine moved
    // the focus out of the page (`pageHasFocus` false); the window then leaves it alone.
    bool movedForThePage(const GdkEventKey* event, bool pageHasFocus);

  private:
    // When the page was last given a Tab (the key's time).
    std::optional<guint32> pageTab_;
};

} // namespace vimlo
