#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ports/webview.h"
#include "ports/window.h"

namespace vimlo {

// A window together with the web view inside it.
class OpenWindow {
  public:
    virtual ~OpenWindow() = default;
    virtual Window& window() = 0;
    virtual Webview& webview() = 0;
};

// The open windows, in the order they were made. Used on the main thread only.
class WindowTable {
  public:
    void add(std::unique_ptr<OpenWindow> window);
    // Forgets the window; returns true when no window is left.
    bool remove(const std::string& label);
    OpenWindow* find(const std::string& label) const;
    // The web view labelled `label`, or nullptr.
    Webview* findWebview(const std::string& label) const;
    const std::vector<std::unique_ptr<OpenWindow>>& all() const { return windows_; }

  private:
    std::vector<std::unique_ptr<OpenWindow>> windows_;
};

} // namespace vimlo
