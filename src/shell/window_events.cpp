/*
 * Turns what a window backend reports into events addressed to that one window, through the
 * private emit. Size, position, focus and theme are compared with the last value kept here, and a
 * repeat is dropped. Scale changes, close requests and destruction keep no state and are sent each
 * time.
 */
#include "shell/window_events.h"

#include <utility>

#include "shell/page_events.h"

namespace vimlo {

WindowEvents::WindowEvents(std::string windowLabel, EventEmitter emit)
    : label_(std::move(windowLabel)), emit_(std::move(emit)) {}

void WindowEvents::emit(std::string_view event, const nlohmann::json& payload) const {
    emit_(event, payload, EventTarget{EventTarget::Kind::Window, label_});
}

void WindowEvents::resized(PhysicalSize inner) {
    if (inner.width != size_.width || inner.height != size_.height) {
        // Stored before emitting, so a repeat that arrives while the event is being handed out is
        // already dropped.
        size_ = inner;
        emit(page_events::resize, {{"width", inner.width}, {"height", inner.height}});
    }
}

void WindowEvents::moved(PhysicalPosition outer) {
    if (outer.x != position_.x || outer.y != position_.y) {
        position_ = outer;
        emit(page_events::move, {{"x", outer.x}, {"y", outer.y}});
    }
}

void WindowEvents::focusChanged(bool focused) {
    if (focused != focused_) {
        focused_ = focused;
        emit(focused ? page_events::focus : page_events::blur, nullptr);
    }
}

void WindowEvents::scaleChanged(double scaleFactor, PhysicalSize inner) {
    // Leaves size_ alone, so a resized report that follows with the new size is still heard as a
    // change.
    emit(page_events::scaleChange, {{"scaleFactor", scaleFactor},
                                    {"size", {{"width", inner.width}, {"height", inner.height}}}});
}

void WindowEvents::startsWithTheme(Theme theme) {
    // Stores without emitting. If this is not called first, theme_ is empty and differs from
    // either theme, so the first themeChanged is sent.
    theme_ = theme;
}

void WindowEvents::themeChanged(Theme theme) {
    if (theme != theme_) {
        theme_ = theme;
        emit(page_events::themeChanged, theme == Theme::Dark ? "dark" : "light");
    }
}

void WindowEvents::closeRequested() {
    emit(page_events::closeRequested, nullptr);
}

void WindowEvents::destroyed() {
    emit(page_events::destroyed, nullptr);
}

} // namespace vimlo
