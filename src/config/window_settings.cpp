/*
 * Sorts an address text by whether it parses as an absolute URL and by its scheme, keeping the
 * text itself unchanged.
 */
#include "config/window_settings.h"

#include "http/url.h"

namespace vimlo {

WebviewUrl classifyWebviewUrl(const std::string& text) {
    const auto url = parseAbsoluteUrl(text);
    if (!url) {
        return {WebviewUrl::Kind::Local, text};
    }
    if (url->scheme == "http" || url->scheme == "https") {
        return {WebviewUrl::Kind::External, text};
    }
    return {WebviewUrl::Kind::OtherScheme, text};
}

} // namespace vimlo
