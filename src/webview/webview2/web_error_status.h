#pragma once

#include "conveniences/navigation_failure.h"
#include "webview/webview2/webview2_abi.h"

namespace vimlo {

// The engine's reason for a main-frame navigation that ended without a page, as the
// portable rules name it. Only meaningful when the navigation got no HTTP answer: a
// download, for one, ends as an aborted connection after its answer.
NavigationFailure navigationFailureOf(COREWEBVIEW2_WEB_ERROR_STATUS status);

} // namespace vimlo
