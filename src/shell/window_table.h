#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ports/webview.h"
#include "ports/window.h"

namespace vimlo {

// A window together with the web view inside it.
class HostWindow {
  public:
    virtual ~HostWindow() = default;
    virtual Window& window() = 0;
    virtual Webview& webview() = 0;
};

// The open windows, in the order they were made. Used on the main thread only.
class WindowTable {
  public:
    void add(std::unique_ptr<HostWindow> window);
    // Forgets the window; returns true when no window is left.
    bool remove(const std::string& label);
    HostWindow* find(const std::string& label) const;
    // The web view labelled `label`, or nullptr.
    Webview* findWebview(const std::string& label) const;
    const std::vector<std::unique_ptr<HostWindow>>& all() const { return windows_; }

  private:
    std::vector<std::unique_ptr<HostWindow>> windows_;
};

} // namespace vimlo
