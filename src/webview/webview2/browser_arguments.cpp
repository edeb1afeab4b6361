/*
 * Builds the extra command line for the engine from a window's settings. Caller text wins
 * outright; otherwise fixed switches come first and a checked proxy switch is appended.
 */
#include "webview/webview2/browser_arguments.h"

#include "http/url.h"

namespace vimlo {

Result<std::string> browserArguments(const WindowSettings& settings) {
    // Returned as it is, even when empty: the switches below are then not added and proxyUrl is
    // neither read nor checked.
    if (settings.additionalBrowserArgs) {
        return *settings.additionalBrowserArgs;
    }
    std::string arguments = "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection"
                            " --autoplay-policy=no-user-gesture-required";
    if (!settings.proxyUrl) {
        return arguments;
    }
    const std::optional<Url> proxy = parseAbsoluteUrl(*settings.proxyUrl);
    if (!proxy || (proxy->scheme != "http" && proxy->scheme != "socks5")) {
        return Failure{"unsupported proxy address " + *settings.proxyUrl +
                       ": only http and socks5"};
    }
    // socks5 has no default port: an address without one names no server.
    const std::optional<std::uint16_t> port = proxy->effectivePort();
    if (proxy->host.empty() || !port) {
        return Failure{"proxy address " + *settings.proxyUrl + " names no host and port"};
    }
    arguments +=
        " --proxy-server=" + proxy->scheme + "://" + proxy->host + ":" + std::to_string(*port);
    return arguments;
}

} // namespace vimlo
