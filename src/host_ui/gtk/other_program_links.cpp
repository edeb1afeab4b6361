#include "host_ui/gtk/other_program_links.h"

#include "conveniences/link_targets.h"
#include "host_ui/gtk/page_site.h"
#include "platform/posix/gobject_ptr.h"

namespace vimlo {

OtherProgramLinks::OtherProgramLinks(WebKitWebView* view, GtkWindow* window,
                                     QuestionBars& questions)
    : view_(view), window_(window), questions_(questions) {}

void OtherProgramLinks::inputSeen() {
    gestures_.inputSeen(UserActivation::Clock::now());
}

bool OtherProgramLinks::decide(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        return false;
    }
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const auto scheme = otherProgramScheme(address ? address : "");
    if (!scheme) {
        return false;
    }
    // The engine cannot show it: the page stays, and the user decides.
    webkit_policy_decision_ignore(decision);
    offer(address, *scheme, webkit_navigation_action_is_user_gesture(action));
    return true;
}

void OtherProgramLinks::offer(const std::string& address, const std::string& scheme,
                              bool byTheUser) {
    // A scheme no program of the desktop opens: the link does nothing, as nothing could.
    const GObjectPtr<GAppInfo> handler(g_app_info_get_default_for_uri_scheme(scheme.c_str()));
    const auto site = askingSiteOf(view_);
    if (!handler || !site) {
        return;
    }
    const Question question =
        otherProgramQuestion(*site, scheme, g_app_info_get_display_name(handler.get()), address);
    if (const auto known = questions_.answers().answerFor(question.key, question.kind)) {
        // Allowed once, a link still opens only for a click or key of the user's, and one
        // such gesture opens one link: a page cannot start another program over and over.
        if (*known && byTheUser && gestures_.consume(UserActivation::Clock::now())) {
            open(address);
        }
        return;
    }
    waiting_[question.key] = address;
    questions_.ask(question, [this, key = question.key](bool allowed) {
        const auto waiting = waiting_.find(key);
        if (waiting == waiting_.end()) {
            return;
        }
        const std::string link = waiting->second;
        waiting_.erase(waiting);
        if (allowed) {
            // This link spends the user's last gesture: the page gets no second one of it.
            gestures_.consume(UserActivation::Clock::now());
            open(link);
        }
    });
}

void OtherProgramLinks::open(const std::string& address) {
    gtk_show_uri_on_window(window_, address.c_str(), gtk_get_current_event_time(), nullptr);
}

} // namespace vimlo
