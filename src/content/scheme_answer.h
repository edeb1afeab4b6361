#pragma once

#include <optional>
#include <string_view>

#include "config/app_config.h"
#include "content/content_store.h"
#include "content/local_origin.h"
#include "http/http_message.h"

namespace vimlo {

// The local content scheme's answer to one request. `address` is in handler form
// ("casement://localhost/p?q#f") on both platforms; a request's method, headers and body
// play no part. Every path is answered from the store, falling back to the root's
// index.html; a 500 comes only from a store without a decodable index.html or from a
// configured extra header whose value is not header text.
HttpResponse answerContentRequest(const ContentStore& store, const LocalOrigin& origin,
                                  const std::optional<ResponseHeaders>& extraHeaders,
                                  std::string_view address);

} // namespace vimlo
