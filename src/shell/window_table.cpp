/*
 * Owns the open windows and searches them by label; window labels and web view labels are looked
 * up separately.
 */
#include "shell/window_table.h"

#include <algorithm>

namespace vimlo {

void WindowTable::add(std::unique_ptr<OpenWindow> window) {
    windows_.push_back(std::move(window));
}

bool WindowTable::remove(const std::string& label) {
    // Erasing destroys the OpenWindow at once, so pointers obtained from find or findWebview for
    // it are dead afterwards.
    std::erase_if(windows_, [&](const auto& window) { return window->window().label() == label; });
    // Reports on the whole table: an unknown label also gives true when the table is already
    // empty.
    return windows_.empty();
}

OpenWindow* WindowTable::find(const std::string& label) const {
    const auto found = std::find_if(windows_.begin(), windows_.end(), [&](const auto& window) {
        return window->window().label() == label;
    });
    return found == windows_.end() ? nullptr : found->get();
}

Webview* WindowTable::findWebview(const std::string& label) const {
    const auto found = std::find_if(windows_.begin(), windows_.end(), [&](const auto& window) {
        return window->webview().label() == label;
    });
    return found == windows_.end() ? nullptr : &(*found)->webview();
}

} // namespace vimlo
