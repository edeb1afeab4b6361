#pragma once

#include <webkit2/webkit2.h>

#include <optional>

#include "conveniences/permission_answers.h"

namespace vimlo {

// The asking site of the document the web view shows; nullopt when it has no origin of its
// own.
std::optional<AskingSite> askingSiteOf(WebKitWebView* view);

} // namespace vimlo
