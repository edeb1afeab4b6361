/*
 * Checks the scripts prepared for a page's document start by searching their rendered text; no
 * JavaScript is run. Each of the first three tests builds an AppConfig, wraps it with an origin in
 * inputsFor and reads the resulting list by index, so a script's position is pinned along with its
 * content. Index 4, the bundle, is where the origin form, the freeze setting and the body guard
 * show up. The last test calls the text helpers jsLiteral and renderTemplate directly.
 */
#include <gtest/gtest.h>

#include "shell/page_scripts.h"

namespace vimlo {
namespace {

// Holds characters that HTML or URL escaping would change. The invoke script must carry them
// unchanged between quotes.
constexpr const char* key = "Hello<World>&key:123";

// The second of the three service scripts is empty on purpose: the first test expects only the
// other two in the output, so an empty one must be dropped rather than injected.
DocumentScriptInputs inputsFor(const AppConfig& config, LocalOrigin origin) {
    return {config,
            origin,
            "linux",
            key,
            renderInvokeScript("linux", key),
            "window.webkit.messageHandlers.ipc.postMessage",
            "main",
            "main",
            {"/* path */", "", "/* window */"}};
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(PageScripts, InjectedInOrderWithEveryPlaceholderFilled) {
    const AppConfig config = buildAppConfig().value();
    const std::vector<std::string> scripts =
        documentStartScripts(inputsFor(config, {OriginStyle::CustomScheme, false}));
    // Five fixed scripts plus the two non-empty service scripts. This has to be an ASSERT, because
    // the lines below index up to 6 and would read past the end of a shorter list.
    ASSERT_EQ(scripts.size(), 7u); // channel, flag, invoke, metadata, bundle, two service scripts
    EXPECT_TRUE(contains(scripts[0], "\"ipc\"") &&
                contains(scripts[0], "window.webkit.messageHandlers.ipc.postMessage(message)"));
    EXPECT_TRUE(contains(scripts[1], "isCasement"));
    EXPECT_TRUE(contains(scripts[2], "\"Hello<World>&key:123\""));
    EXPECT_TRUE(contains(scripts[2], "\"plugin:__casement_channel__|fetch\""));
    EXPECT_TRUE(contains(scripts[3], "label: \"main\""));
    EXPECT_TRUE(contains(scripts[4], R"({"pattern":"brownfield"})"));
    EXPECT_TRUE(contains(scripts[4], "\"ipc://localhost\""));
    EXPECT_FALSE(contains(scripts[4], "Object.freeze(Object.prototype)"));
    EXPECT_EQ(scripts[5], "/* path */");
    EXPECT_EQ(scripts[6], "/* window */");
    for (const std::string& script : scripts) {
        EXPECT_FALSE(contains(script, "__TEMPLATE_")) << script;
    }
}

TEST(PageScripts, BridgeOriginFollowsThePlatformsOriginFormAndSettings) {
    AppConfig config = buildAppConfig().value();
    config.freezeObjectPrototype = true;
    const auto windows =
        documentStartScripts(inputsFor(config, {OriginStyle::HostPerScheme, false}));
    EXPECT_TRUE(contains(windows[4], "\"http://ipc.localhost\""));
    EXPECT_TRUE(contains(windows[4], "Object.freeze(Object.prototype)"));
    const auto https = documentStartScripts(inputsFor(config, {OriginStyle::HostPerScheme, true}));
    EXPECT_TRUE(contains(https[4], "\"https://ipc.localhost\""));
}

TEST(PageScripts, OnlyTheCustomSchemeEngineGuardsBridgeBodiesAndOnlyInTheHostsOrigins) {
    // WebKitGTK cannot hand over a Blob body; WebView2 can, so its pages keep the engine's
    // own fetch, XMLHttpRequest and sendBeacon.
    const AppConfig config = buildAppConfig().value();
    const std::string guard = "a bridge call's body must be text, JSON or bytes";
    const struct {
        LocalOrigin origin;
        const char* guardedOrigins; // empty: no guard at all
    } cases[] = {
        {{OriginStyle::CustomScheme, false}, R"(["casement://localhost", "ipc://localhost"])"},
        {{OriginStyle::HostPerScheme, false}, ""},
        {{OriginStyle::HostPerScheme, true}, ""},
    };
    for (const auto& [origin, guardedOrigins] : cases) {
        const std::string bundle = documentStartScripts(inputsFor(config, origin))[4];
        const bool guarded = *guardedOrigins != '\0';
        // Comparing with guarded checks both directions: the text must be present for the custom
        // scheme and absent for the other two origins.
        EXPECT_EQ(contains(bundle, guard), guarded) << origin.windowOrigin();
        EXPECT_EQ(contains(bundle, "XMLHttpRequest.prototype.send ="), guarded)
            << origin.windowOrigin();
        if (guarded) {
            EXPECT_TRUE(contains(bundle, std::string("const hostOrigins = ") + guardedOrigins))
                << bundle;
        }
    }
}

TEST(PageScripts, DataIsInsertedAsScriptLiteralsOnly) {
    // A label or key can never end the string it is placed in.
    EXPECT_EQ(jsLiteral("a\"b\\c"), R"("a\"b\\c")");
    EXPECT_EQ(jsLiteral("</script>\u2028"), "\"</script>\\u2028\"");
    EXPECT_EQ(renderTemplate("x=__TEMPLATE_v__; y=__TEMPLATE_v__;", {{"v", "1"}}), "x=1; y=1;");
    // A value that itself looks like a placeholder comes out as it went in, so inserted text is
    // not scanned again.
    EXPECT_EQ(renderTemplate("__TEMPLATE_v__", {{"v", "__TEMPLATE_v__"}}), "__TEMPLATE_v__");
}

} // namespace
} // namespace vimlo
