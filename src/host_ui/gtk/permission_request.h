#pragma once

#include <webkit2/webkit2.h>

#include "conveniences/permission_answers.h"
#include "host_ui/gtk/question_bars.h"

namespace vimlo {

// What the engine's permission request asks of the user, asked by the document of `site`.
Question questionFor(WebKitPermissionRequest* request, const AskingSite& site);

void settlePermission(WebKitPermissionRequest* request, bool allowed);

} // namespace vimlo
