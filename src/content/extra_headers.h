#pragma once

#include "config/app_config.h"
#include "http/http_message.h"

namespace vimlo {

inline constexpr std::string_view customHeaderName = "Casement-Custom-Header";

// The configured extra headers of the local content scheme in their fixed order, each
// value written out as text: a text unchanged, a list joined with ", ", a map as
// "key value" entries in key order joined with "; ". Values are not checked here.
HeaderList renderExtraHeaders(const ResponseHeaders& settings);

} // namespace vimlo
