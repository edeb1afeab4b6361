#pragma once

#include <string>
#include <string_view>

namespace vimlo::page_events {

// The shell's events that pages can listen to, by name.
inline constexpr std::string_view windowCreated = "casement://window-created";
inline constexpr std::string_view destroyed = "casement://destroyed";
inline constexpr std::string_view resize = "casement://resize";
inline constexpr std::string_view move = "casement://move";
inline constexpr std::string_view focus = "casement://focus";
inline constexpr std::string_view blur = "casement://blur";
inline constexpr std::string_view scaleChange = "casement://scale-change";
inline constexpr std::string_view themeChanged = "casement://theme-changed";
inline constexpr std::string_view closeRequested = "casement://close-requested";
inline constexpr std::string_view dragEnter = "casement://drag-enter";
inline constexpr std::string_view dragOver = "casement://drag-over";
inline constexpr std::string_view dragDrop = "casement://drag-drop";
inline constexpr std::string_view dragLeave = "casement://drag-leave";
inline constexpr std::string_view menuEvent = "casement://menu-event";

} // namespace vimlo::page_events

namespace vimlo {

// The name under which the event bus carries an app run event ("exit-requested").
inline std::string runEventName(std::string_view event) {
    return "casement://app/" + std::string(event);
}

} // namespace vimlo
