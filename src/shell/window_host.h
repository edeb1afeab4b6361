#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/result.h"
#include "config/app_config.h"
#include "content/local_origin.h"
#include "ports/main_thread.h"
#include "ports/predefined_action.h"
#include "ports/rgba_image.h"
#include "shell/page_host.h"
#include "shell/window_events.h"
#include "shell/window_table.h"

namespace vimlo {

// What a system's composition root sees of the host while it makes and runs windows.
class WindowHost {
  public:
    virtual const AppConfig& config() const = 0;
    // The icon a window shows when its settings name none; none when the program has none.
    virtual const std::optional<RgbaImage>& defaultIcon() const = 0;
    virtual MainThread& mainThread() = 0;
    // The page host of a window's web view; `postMessageExpression` is how a page reaches
    // the engine's message channel.
    virtual std::unique_ptr<PageHost> makePageHost(const WindowSettings& settings,
                                                   LocalOrigin origin,
                                                   std::string postMessageExpression) = 0;
    // The page events of the window labelled `label`.
    virtual std::unique_ptr<WindowEvents> makeWindowEvents(const std::string& label) = 0;
    // The page-made menu item with `itemId` was chosen.
    virtual void menuActivated(const std::string& itemId) = 0;
    // A predefined menu item the window's owner carries out was chosen in the window
    // labelled `windowLabel`: Quit ends the program, an editing command goes to its web view.
    virtual void predefinedActionChosen(const std::string& windowLabel,
                                        PredefinedAction action) = 0;
    // Ends the program with `code`, once the pages that listen heard of it.
    virtual void requestExit(std::optional<int> code) = 0;
    // Called from inside the window's own destroy handling.
    virtual void windowDestroyed(const std::string& label) = 0;
    // Takes a window made whole, with its web view made from `settings` for `origin` (as
    // given to makePageHost), sends the web view to its first page and tells the pages the
    // window exists. When the first page cannot be loaded the window is not taken: it goes
    // once the caller has handed the failure on.
    virtual Result<void> adoptWindow(std::unique_ptr<OpenWindow> window,
                                     const WindowSettings& settings, const LocalOrigin& origin) = 0;

  protected:
    ~WindowHost() = default;
};

} // namespace vimlo
