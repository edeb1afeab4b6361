#pragma once

#include <windows.h>

#include <functional>

#include "base/result.h"
#include "conveniences/ui_texts.h"

namespace vimlo {

// The bar at the foot of a page whose engine process stopped answering: "This page is not
// responding", with Wait and Reload. A child window of the program's own, above the web
// view, so it shows and takes clicks while the page cannot; its buttons take no click or
// key for their first half second, so that a click meant for the page cannot reload it.
class UnresponsiveBar {
  public:
    static constexpr const wchar_t* className = L"casement-unresponsive-bar";

    UnresponsiveBar(UiLanguage language, std::function<void()> wait, std::function<void()> reload);
    ~UnresponsiveBar();
    UnresponsiveBar(const UnresponsiveBar&) = delete;
    UnresponsiveBar& operator=(const UnresponsiveBar&) = delete;

    // Shows the bar at the foot of `parent`'s client area (made there on first use).
    Result<void> show(HWND parent);
    void hide();
    // Follows the parent's client area while shown.
    void fitToParent();

  private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept;
    Result<void> create(HWND parent);
    void destroy();
    void layOut();
    void arm(bool armed);

    UiLanguage language_;
    std::function<void()> wait_;
    std::function<void()> reload_;
    HWND window_ = nullptr;
    HWND text_ = nullptr;
    HWND waitButton_ = nullptr;
    HWND reloadButton_ = nullptr;
};

} // namespace vimlo
