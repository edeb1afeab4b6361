// The engine's extra command line, from the window's settings.
#include <gtest/gtest.h>

#include "webview/webview2/browser_arguments.h"

namespace vimlo {
namespace {

// Every proxy case below appends to this text and compares the whole string, so the order of the
// switches and the single spaces between them are part of what is tested.
const std::string hostArguments = "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection"
                                  " --autoplay-policy=no-user-gesture-required";

TEST(BrowserArguments, MainWindowGetsTheFeatureSwitchesAndAutoplay) {
    const Result<std::string> result = browserArguments(WindowSettings{});
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(*result, hostArguments);
}

TEST(BrowserArguments, TheWindowsOwnTextIsUsedUnchangedEvenWithAProxy) {
    WindowSettings settings;
    settings.additionalBrowserArgs = "--lang=de";
    // ProxyAddresses below expects an ftp proxy to be refused. Success here therefore shows that
    // the proxy address is neither appended nor checked once the window brings its own text.
    settings.proxyUrl = "ftp://proxy:21";
    EXPECT_EQ(browserArguments(settings).value(), "--lang=de");
    settings.additionalBrowserArgs = "";
    EXPECT_EQ(browserArguments(settings).value(), "");
}

TEST(BrowserArguments, ProxyAddresses) {
    struct Case {
        const char* proxy;
        const char* appended; // nullptr: refused
    };
    const Case cases[] = {
        {"http://proxy.example:8080", " --proxy-server=http://proxy.example:8080"},
        {"http://Proxy.Example/path", " --proxy-server=http://proxy.example:80"},
        {"socks5://127.0.0.1:1080", " --proxy-server=socks5://127.0.0.1:1080"},
        {"socks5://127.0.0.1", nullptr},
        {"https://proxy.example:443", nullptr},
        {"ftp://proxy.example:21", nullptr},
        {"not an address", nullptr},
    };
    for (const Case& c : cases) {
        WindowSettings settings;
        settings.proxyUrl = c.proxy;
        const Result<std::string> result = browserArguments(settings);
        if (c.appended) {
            ASSERT_TRUE(result) << c.proxy << ": " << result.error();
            EXPECT_EQ(*result, hostArguments + c.appended) << c.proxy;
        } else {
            ASSERT_FALSE(result) << c.proxy;
            // A refusal has to quote the address exactly as it was given in the settings.
            EXPECT_NE(result.error().find(c.proxy), std::string::npos) << result.error();
        }
    }
}

} // namespace
} // namespace vimlo
