/*
 * Checks the built-in configuration and two text parsers. The window test goes through a table of
 * differences: each row reads one setting as text from main and from a default record, then resets
 * it in a copy of main, and what is left must equal the defaults. The other tests compare fixed
 * identity values and run addresses and version texts through their parsers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "config/app_config.h"

namespace vimlo {
namespace {

// A setting in which the window `main` differs from a record's default, with both values
// written out; "none" for a title is the shell's own default title.
struct Difference {
    const char* setting;
    // Both functions are bound to one member, so that settings of different types fit in one
    // table.
    std::function<std::string(const WindowSettings&)> read;
    std::function<void(WindowSettings& to, const WindowSettings& from)> copy;
    const char* mainValue;
    const char* defaultValue;
};

std::string shown(bool value) {
    return value ? "true" : "false";
}
// Default stream formatting writes no needless fraction, so 1280.0 reads "1280" as in the table.
std::string shown(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}
std::string shown(const std::optional<double>& value) {
    return value ? shown(*value) : "none";
}
std::string shown(const std::optional<std::string>& value) {
    return value.value_or("none");
}

// T is deduced from the member pointer and picks the matching shown overload. The overloads must
// stay above this template, since lookup by argument would not find them for bool, double or std
// types.
template <typename T>
Difference difference(const char* setting, T WindowSettings::*member, const char* mainValue,
                      const char* defaultValue) {
    // The member pointer is captured by value, because the lambdas outlive this call.
    return {setting, [member](const WindowSettings& s) { return shown(s.*member); },
            [member](WindowSettings& to, const WindowSettings& from) { to.*member = from.*member; },
            mainValue, defaultValue};
}

TEST(AppConfig, MainWindowDiffersFromDefaultsInTheTablesSixSettingsOnly) {
    const Result<AppConfig> built = buildAppConfig();
    // Stops the test on failure, as the lines below read through built.
    ASSERT_TRUE(built) << built.error();
    ASSERT_EQ(built->windows.size(), 1u);
    const WindowSettings& main = built->windows.front();
    const WindowSettings defaults;

    const Difference differences[] = {
        difference("title", &WindowSettings::title, "Zorvel Vimlo", "none"),
        difference("width", &WindowSettings::width, "1280", "800"),
        difference("height", &WindowSettings::height, "820", "600"),
        difference("minWidth", &WindowSettings::minWidth, "380", "none"),
        difference("minHeight", &WindowSettings::minHeight, "560", "none"),
        difference("center", &WindowSettings::center, "true", "false"),
    };
    // Starts as main and loses one listed difference per row. A seventh difference would stay in
    // rest and make the last comparison fail.
    WindowSettings rest = main;
    for (const Difference& d : differences) {
        EXPECT_EQ(d.read(main), d.mainValue) << d.setting;
        EXPECT_EQ(d.read(defaults), d.defaultValue) << d.setting;
        d.copy(rest, defaults);
    }
    EXPECT_TRUE(rest == defaults) << "main differs from the defaults in another setting too";
}

TEST(AppConfig, IdentityAndPageSecurity) {
    // value() throws when the build failed, which fails the test before the checks below.
    const AppConfig config = buildAppConfig().value();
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
    // A text without a scheme is local, http and https are external, and other schemes form a
    // third kind.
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
    // The largest unsigned 64-bit number, 18446744073709551615, still parses, and one more is
    // refused instead of wrapping to 0. A leading zero is refused in a version number and in a
    // numeric pre-release part, yet kept as text in build metadata, so "1.0.0+001" gives "001".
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
