#pragma once

namespace vimlo {

// Items whose action the platform provides. Those a platform has no such action for
// (Hide, HideOthers, ShowAll, Services, BringAllToFront outside macOS) are not shown.
enum class PredefinedAction {
    Separator,
    Copy,
    Cut,
    Paste,
    SelectAll,
    Undo,
    Redo,
    Minimize,
    Maximize,
    Fullscreen,
    CloseWindow,
    Quit,
    About,
    Hide,
    HideOthers,
    ShowAll,
    Services,
    BringAllToFront,
};

} // namespace vimlo
