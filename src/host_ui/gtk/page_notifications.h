#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "conveniences/notification_limit.h"
#include "platform/posix/gobject_ptr.h"
#include "platform/posix/signal_connection.h"

namespace vimlo {

// The notifications a page was allowed to show, sent as the program's own: the desktop shows
// them under the program's name and icon and groups them with its window. A click on one
// tells the page and brings the window forward. What the page wrote is shown as plain
// text, short, without controls that would hide or reorder it, under the site's name. A page
// that shows them in a loop gets a few through and the rest closed at once, and only the newest
// few stay on screen (NotificationLimit).
class PageNotifications {
  public:
    // `iconName` is the program's icon in the desktop's icon theme.
    PageNotifications(WebKitWebView* view, GtkWindow* window, GApplication* application,
                      std::string iconName);
    ~PageNotifications();
    PageNotifications(const PageNotifications&) = delete;
    PageNotifications& operator=(const PageNotifications&) = delete;

  private:
    struct Shown {
        std::string id;
        GObjectPtr<WebKitNotification> notification;
        SignalConnection closedByPage;
    };

    gboolean onShow(WebKitWebView*, WebKitNotification* notification);
    // Whether the desktop's notification service reads a body as markup, which a page's
    // plain text must then be escaped for; asked once.
    bool bodyIsMarkup();
    void onClicked(GSimpleAction*, GVariant* id);
    void withdraw(std::string id);

    WebKitWebView* view_;
    GtkWindow* window_;
    GApplication* application_;
    std::optional<bool> bodyIsMarkup_;
    std::string iconName_;
    std::string actionName_;
    GObjectPtr<GSimpleAction> clicked_;
    std::uint64_t nextNumber_ = 1;
    std::deque<Shown> shown_;
    NotificationLimit limit_;
    SignalConnection show_;
    SignalConnection activated_;
};

} // namespace vimlo
