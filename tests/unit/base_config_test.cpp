#include <gtest/gtest.h>

#include "config/app_config.h"

namespace vimlo {
namespace {

TEST(AppConfig, MainWindowDiffersFromDefaultsInSixSettingsOnly) {
    const AppConfigResult built = buildAppConfig();
    ASSERT_TRUE(built.config) << built.error;
    const AppConfig& config = *built.config;
    ASSERT_EQ(config.windows.size(), 1u);
    const WindowSettings& main = config.windows.front();

    WindowSettings expected; // all defaults
    expected.title = "Zorvel Vimlo";
    expected.width = 1280;
    expected.height = 820;
    expected.minWidth = 380;
    expected.minHeight = 560;
    expected.center = true;

    EXPECT_EQ(main.label, "main");
    EXPECT_EQ(main.title, expected.title);
    EXPECT_EQ(main.width, expected.width);
    EXPECT_EQ(main.height, expected.height);
    EXPECT_EQ(main.minWidth, expected.minWidth);
    EXPECT_EQ(main.minHeight, expected.minHeight);
    EXPECT_EQ(main.center, expected.center);
    EXPECT_EQ(main.url, (WebviewUrl{WebviewUrl::Kind::Local, "index.html"}));
    EXPECT_FALSE(main.maxWidth || main.maxHeight || main.x || main.y || main.preventOverflow);
    EXPECT_TRUE(main.decorations && main.resizable && main.visible && main.focus &&
                main.dragDropEnabled && main.generalAutofillEnabled);
    EXPECT_FALSE(main.useHttpsScheme || main.zoomHotkeysEnabled || main.incognito ||
                 main.devtools || main.userAgent || main.proxyUrl || main.additionalBrowserArgs ||
                 main.dataDirectory);
}

TEST(AppConfig, IdentityAndPageSecurity) {
    const AppConfig config = *buildAppConfig().config;
    EXPECT_EQ(config.applicationName, "Zorvel Vimlo");
    EXPECT_EQ(config.version, "1.0.2");
    EXPECT_EQ(config.semanticVersion, (SemanticVersion{1, 0, 2, "", ""}));
    EXPECT_EQ(config.identifier, "com.zorvel.vimlo");
    EXPECT_EQ(config.packageName, "zorvel-vimlo");
    EXPECT_EQ(config.pattern, "brownfield");
    EXPECT_FALSE(config.contentSecurityPolicy);
    EXPECT_FALSE(config.responseHeaders);
    EXPECT_FALSE(config.freezeObjectPrototype);
    EXPECT_TRUE(std::holds_alternative<RuntimeInstaller>(config.runtimeInstallMode));
    EXPECT_EQ(config.bundleIcons,
              (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png",
                                        "icons/128x128@2x.png", "icons/icon.ico"}));
}

TEST(WebviewUrl, ClassifiesLocalPagesExternalAddressesAndOtherSchemes) {
    struct Case {
        const char* text;
        WebviewUrl::Kind kind;
    };
    const Case cases[] = {
        {"index.html", WebviewUrl::Kind::Local},
        {"/docs/page.html", WebviewUrl::Kind::Local},
        {"https://zorvel-vimlo.example/app/", WebviewUrl::Kind::External},
        {"http://127.0.0.1:8080/", WebviewUrl::Kind::External},
        {"about:blank", WebviewUrl::Kind::OtherScheme},
        {"casement://localhost/", WebviewUrl::Kind::OtherScheme},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classifyWebviewUrl(c.text).kind, c.kind) << c.text;
    }
}

TEST(SemanticVersion, ParsesValidAndRejectsInvalidTexts) {
    struct Case {
        const char* text;
        std::optional<SemanticVersion> expected;
    };
    const Case cases[] = {
        {"1.0.2", SemanticVersion{1, 0, 2, "", ""}},
        {"0.0.0", SemanticVersion{0, 0, 0, "", ""}},
        {"10.20.30-alpha.1+build.7", SemanticVersion{10, 20, 30, "alpha.1", "build.7"}},
        {"1.0.0-0.3.7", SemanticVersion{1, 0, 0, "0.3.7", ""}},
        {"1.0.0+001", SemanticVersion{1, 0, 0, "", "001"}},
        {"18446744073709551615.0.0", SemanticVersion{18446744073709551615ull, 0, 0, "", ""}},
        {"18446744073709551616.0.0", std::nullopt},
        {"1.0", std::nullopt},
        {"1.0.2.0", std::nullopt},
        {"01.0.0", std::nullopt},
        {"1.0.0-01", std::nullopt},
        {"1.0.0-", std::nullopt},
        {"1.0.0-a..b", std::nullopt},
        {"1.0.0+", std::nullopt},
        {"v1.0.0", std::nullopt},
        {"1.0.x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseSemanticVersion(c.text), c.expected) << c.text;
    }
}

} // namespace
} // namespace vimlo
