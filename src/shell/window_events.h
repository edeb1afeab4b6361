#pragma once

#include <string>

#include "config/window_settings.h"
#include "ports/window.h"
#include "shell/event_emitter.h"

namespace vimlo {

// The page events of one window. A window backend reports what happened as typed facts;
// the events' names, their payloads and which repeats pages do not hear are decided here,
// once for every platform. Used on the main thread.
class WindowEvents {
  public:
    WindowEvents(std::string windowLabel, EventEmitter emit);

    // The client area's size, in physical pixels; only a change is heard.
    void resized(PhysicalSize inner);
    // The frame's position, in physical pixels; only a change is heard.
    void moved(PhysicalPosition outer);
    // Focus may be reported by both the window and its web view; each change is heard once.
    void focusChanged(bool focused);
    void scaleChanged(double scaleFactor, PhysicalSize inner);
    // The theme the window starts with, so that only a change is heard.
    void startsWithTheme(Theme theme);
    void themeChanged(Theme theme);
    void closeRequested();
    void destroyed();

  private:
    void emit(std::string_view event, const nlohmann::json& payload) const;

    std::string label_;
    EventEmitter emit_;
    PhysicalSize size_;
    PhysicalPosition position_;
    bool focused_ = false;
    std::optional<Theme> theme_;
};

} // namespace vimlo
