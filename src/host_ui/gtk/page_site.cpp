/*
 * Derives the asking site from the view's address, null counting as empty.
 */
#include "host_ui/gtk/page_site.h"

namespace vimlo {

std::optional<AskingSite> askingSiteOf(WebKitWebView* view) {
    const char* address = webkit_web_view_get_uri(view);
    return askingSite(address ? address : "");
}

} // namespace vimlo
