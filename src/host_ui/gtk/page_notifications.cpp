/*
 * Passes a web view's notifications on to the desktop through the GApplication, and a click on one
 * back to the page. onShow() gives each notification a string id with three uses: the desktop's
 * handle for withdrawing it, the target value of the click action, and the key that finds its
 * entry in shown_. An entry leaves shown_ when it is clicked, when the page closes it, when too
 * many are on screen, or when this object is destroyed.
 */
#include "host_ui/gtk/page_notifications.h"

#include <algorithm>

#include "conveniences/page_text.h"
#include "conveniences/permission_answers.h"

namespace vimlo {

namespace {
// One action per web view; its target says which notification was clicked.
std::string clickedActionName(WebKitWebView* view) {
    // The page id keeps views apart that register in the same application's action map: page 7
    // gives "page-notification-clicked-7".
    return "page-notification-clicked-" + std::to_string(webkit_web_view_get_page_id(view));
}
} // namespace

// clicked_ is built from actionName_, and activated_ from clicked_, so the order in which the
// header declares these members matters.
PageNotifications::PageNotifications(WebKitWebView* view, GtkWindow* window,
                                     GApplication* application, std::string iconName)
    : view_(view), window_(window), application_(application), iconName_(std::move(iconName)),
      actionName_(clickedActionName(view)),
      clicked_(g_simple_action_new(actionName_.c_str(), G_VARIANT_TYPE_STRING)),
      show_(view, "show-notification", this, &PageNotifications::onShow),
      activated_(clicked_.get(), "activate", this, &PageNotifications::onClicked) {
    g_action_map_add_action(G_ACTION_MAP(application_), G_ACTION(clicked_.get()));
}

PageNotifications::~PageNotifications() {
    // withdraw() erases the entry it is given, which is what ends this loop.
    while (!shown_.empty()) {
        withdraw(shown_.front().id);
    }
    g_action_map_remove_action(G_ACTION_MAP(application_), actionName_.c_str());
}

// Registration is tested first because the bus connection may only be asked for once the
// application is registered. TRUE tells the engine the notification was dealt with, even when it
// was closed at once.
gboolean PageNotifications::onShow(WebKitWebView*, WebKitNotification* page) {
    // Without a desktop session nobody shows notifications; the engine says so to the page.
    if (!g_application_get_is_registered(application_) ||
        g_application_get_dbus_connection(application_) == nullptr) {
        return FALSE;
    }
    if (!limit_.mayShow(NotificationLimit::Clock::now())) {
        webkit_notification_close(page);
        return TRUE;
    }
    // For page 7 the first id is "page-notification-clicked-7-1". Numbers are not reused, so a
    // late click on an old notification cannot match a newer one.
    const std::string id = actionName_ + "-" + std::to_string(nextNumber_++);
    const char* address = webkit_web_view_get_uri(view_);
    const auto site = askingSite(address ? address : "");
    const char* title = webkit_notification_get_title(page);
    const char* body = webkit_notification_get_body(page);
    const std::string shownBody = notificationBody(body ? body : "");
    GObjectPtr<GNotification> notification(
        g_notification_new(notificationTitle(site ? site->shown : "", title ? title : "").c_str()));
    // The escaped temporary lives until the call returns, which is long enough because
    // GNotification copies the text.
    g_notification_set_body(notification.get(),
                            bodyIsMarkup() ? escapedMarkup(shownBody).c_str() : shownBody.c_str());
    GObjectPtr<GIcon> icon(g_themed_icon_new(iconName_.c_str()));
    g_notification_set_icon(notification.get(), icon.get());
    // A notification's default action must name an application action with the "app." prefix; the
    // action map itself holds the name without it.
    const std::string action = "app." + actionName_;
    g_notification_set_default_action_and_target_value(notification.get(), action.c_str(),
                                                       g_variant_new_string(id.c_str()));
    g_application_send_notification(application_, id.c_str(), notification.get());

    // The signal only lends the notification, so the entry takes a reference of its own for the
    // later click.
    shown_.push_back(
        {id, GObjectPtr<WebKitNotification>::retain(page),
         SignalConnection(page, "closed", [this, id](WebKitNotification*) { withdraw(id); })});
    // Counted after the push, so the new entry is included. The front is the oldest, and one
    // removal makes up for the one just added.
    if (NotificationLimit::tooManyOnScreen(shown_.size())) {
        withdraw(shown_.front().id);
    }
    return TRUE;
}

bool PageNotifications::bodyIsMarkup() {
    if (bodyIsMarkup_) {
        return *bodyIsMarkup_;
    }
    // Blocks the main loop for at most 1000 ms. A failure leaves bodyIsMarkup_ unset, so the next
    // notification asks again.
    g_autoptr(GVariant) answer = g_dbus_connection_call_sync(
        g_application_get_dbus_connection(application_), "org.freedesktop.Notifications",
        "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "GetCapabilities",
        nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
    if (!answer) {
        // Not known (yet): escaped text reads right either way, merely less plainly.
        return true;
    }
    // Only the array is freed here; its strings belong to `answer`, which must outlive it.
    g_autofree const gchar** capabilities = nullptr;
    g_variant_get(answer, "(^a&s)", &capabilities);
    // Set before the search, so that a list without "body-markup" is remembered as well.
    bodyIsMarkup_ = false;
    for (const gchar** capability = capabilities; *capability; ++capability) {
        if (g_str_equal(*capability, "body-markup")) {
            bodyIsMarkup_ = true;
        }
    }
    return *bodyIsMarkup_;
}

void PageNotifications::onClicked(GSimpleAction*, GVariant* target) {
    const std::string id = g_variant_get_string(target, nullptr);
    const auto found = std::find_if(shown_.begin(), shown_.end(),
                                    [&](const Shown& shown) { return shown.id == id; });
    if (found == shown_.end()) {
        return;
    }
    // Held separately because erasing the entry drops its reference and its "closed" connection.
    // With the entry gone first, a page that closes the notification in answer to the click does
    // not lead back into withdraw().
    GObjectPtr<WebKitNotification> clicked = found->notification;
    shown_.erase(found);
    gtk_window_present(window_);
    webkit_notification_clicked(clicked.get());
}

// Takes the id by value: callers pass shown_.front().id, which the erase destroys while the
// predicate still compares against it. An id that has already left shown_ erases nothing.
void PageNotifications::withdraw(std::string id) {
    g_application_withdraw_notification(application_, id.c_str());
    std::erase_if(shown_, [&](const Shown& shown) { return shown.id == id; });
}

} // namespace vimlo
