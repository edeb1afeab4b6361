/*
 * Puts calls before the gate and compares its decision: drop, refuse with a message, or dispatch
 * to a service. makeCall builds a call with the right key, and describe turns a decision into text
 * that a table can hold. The first tests use the compiled access list under both local address
 * styles; a later one uses a small list written here, with web view patterns, remote addresses and
 * denials. The key is judged first, then the kind of command, then the grants for page, window and
 * web view.
 */
#include <gtest/gtest.h>

#include "access/access_list.h"
#include "access/gate.h"

namespace vimlo {
namespace {

// The key the gates here are built with and makeCall puts in each call, so only a test that
// overwrites it meets the key check.
constexpr const char* bridgeKey = "0123456789abcdefghij";
constexpr const char* startPage = "http://casement.localhost/";
constexpr const char* remotePage = "https://zorvel-vimlo.example/app/?desktop=1";

// The web view gets the label of its window unless a test changes it afterwards.
Call makeCall(std::string command, std::string pageUrl, std::string windowLabel = "main") {
    Call call;
    call.command = std::move(command);
    call.pageUrl = std::move(pageUrl);
    call.key = bridgeKey;
    call.windowLabel = std::move(windowLabel);
    // Copied from the field, since the parameter has already been moved from.
    call.webviewLabel = call.windowLabel;
    return call;
}

// Flattens a decision into one comparable text.
std::string describe(const GateDecision& decision) {
    if (std::holds_alternative<Drop>(decision)) {
        return "drop";
    }
    if (const auto* refusal = std::get_if<Refuse>(&decision)) {
        return "refuse: " + refusal->message;
    }
    // The other two kinds were handled above, so this std::get cannot fail.
    const auto& dispatch = std::get<Dispatch>(decision);
    return "dispatch: " + dispatch.service + " / " + dispatch.command;
}

Gate windowsGate() {
    const LocalOrigin origin{OriginStyle::HostPerScheme, false};
    return Gate(compiledAccessList(), origin, bridgeKey, origin.firstAddress());
}

// The two refusal texts mark two paths. A name starting with "plugin:" is looked up in the grants
// and otherwise ends as "not allowed by ACL"; a name without that prefix ends as "not found",
// whatever the page or window.
TEST(Gate, DecidesCallsOfTheCompiledGrant) {
    struct Case {
        const char* command;
        const char* pageUrl;
        const char* window;
        const char* expected;
    };
    // "plugin:window|inner_size" splits into the service "window" and the command "inner_size".
    // The prefix is matched with regard to case, so "Plugin:window|close" takes the "not found"
    // path. An empty command leaves two blanks in its message.
    const Case cases[] = {
        // Granted commands reach their service from local pages in "main".
        {"plugin:window|inner_size", startPage, "main", "dispatch: window / inner_size"},
        {"plugin:app|casement_version", startPage, "main", "dispatch: app / casement_version"},
        {"plugin:path|resolve_directory", "http://ipc.localhost", "main",
         "dispatch: path / resolve_directory"},
        // The host does not serve the https form while the https setting is off.
        {"plugin:window|inner_size", "https://casement.localhost/", "main",
         "refuse: Command plugin:window|inner_size not allowed by ACL"},
        // Granted but not registered: the caller answers "plugin tray not found".
        {"plugin:tray|new", startPage, "main", "dispatch: tray / new"},
        // Not in the default sets.
        {"plugin:window|close", startPage, "main",
         "refuse: Command plugin:window|close not allowed by ACL"},
        {"plugin:app|exit", startPage, "main",
         "refuse: Command plugin:app|exit not allowed by ACL"},
        {"plugin:webview|print", startPage, "main",
         "refuse: Command plugin:webview|print not allowed by ACL"},
        // Unknown commands of a known service are refused before the service is asked.
        {"plugin:window|no_such_command", startPage, "main",
         "refuse: Command plugin:window|no_such_command not allowed by ACL"},
        {"plugin:nothing|here", startPage, "main",
         "refuse: Command plugin:nothing|here not allowed by ACL"},
        {"plugin:window", startPage, "main", "refuse: Command plugin:window not allowed by ACL"},
        {"plugin:window|inner_size|extra", startPage, "main",
         "refuse: Command plugin:window|inner_size|extra not allowed by ACL"},
        // Remote pages and unknown senders are refused every service command.
        {"plugin:window|inner_size", remotePage, "main",
         "refuse: Command plugin:window|inner_size not allowed by ACL"},
        {"plugin:app|version", "", "main", "refuse: Command plugin:app|version not allowed by ACL"},
        {"plugin:tray|new", remotePage, "main",
         "refuse: Command plugin:tray|new not allowed by ACL"},
        // The grant is for the window "main" only, compared exactly.
        {"plugin:window|inner_size", startPage, "other",
         "refuse: Command plugin:window|inner_size not allowed by ACL"},
        {"plugin:window|inner_size", startPage, "Main",
         "refuse: Command plugin:window|inner_size not allowed by ACL"},
        // Commands of the host's own are not gated and do not exist.
        {"greet", startPage, "main", "refuse: Command greet not found"},
        {"greet", remotePage, "main", "refuse: Command greet not found"},
        {"", remotePage, "other", "refuse: Command  not found"},
        {"Plugin:window|close", remotePage, "main",
         "refuse: Command Plugin:window|close not found"},
        // The channel fetch needs no grant, from any page; other channel commands do.
        {"plugin:__casement_channel__|fetch", startPage, "main",
         "dispatch: __casement_channel__ / fetch"},
        {"plugin:__casement_channel__|fetch", remotePage, "other",
         "dispatch: __casement_channel__ / fetch"},
        {"plugin:__casement_channel__|fetch|x", startPage, "main",
         "refuse: Command plugin:__casement_channel__|fetch|x not allowed by ACL"},
        {"plugin:__casement_channel__|list", startPage, "main",
         "refuse: Command plugin:__casement_channel__|list not allowed by ACL"},
    };
    const Gate gate = windowsGate();
    for (const Case& c : cases) {
        EXPECT_EQ(describe(gate.decide(makeCall(c.command, c.pageUrl, c.window))), c.expected)
            << c.command << " from " << c.pageUrl << " in " << c.window;
    }
}

// The decision is Drop and not Refuse, so it carries no message, and it comes out the same for
// commands that would be dispatched, refused or not found with the right key.
TEST(Gate, WrongKeyDropsTheCallBeforeAnythingElse) {
    const Gate gate = windowsGate();
    // Near misses of the key: empty, last letter in the other case, one character short, one too
    // many, and a blank at the end. They fail a check that ignores case, trims, or compares only a
    // prefix.
    for (const char* key : {"", "0123456789abcdefghiJ", "0123456789abcdefghi",
                            "0123456789abcdefghijk", "0123456789abcdefghij "}) {
        // The channel fetch matters most here: it needs no grant from any page, so the key is the
        // only thing that can stop it.
        for (const char* command : {"plugin:window|inner_size", "plugin:window|close", "greet",
                                    "plugin:__casement_channel__|fetch"}) {
            for (const char* page : {startPage, remotePage}) {
                Call call = makeCall(command, page);
                call.key = key;
                EXPECT_TRUE(std::holds_alternative<Drop>(gate.decide(call)))
                    << "key '" << key << "' " << command << " from " << page;
            }
        }
    }
}

TEST(Gate, CustomSchemeFormGrantsTheSameToItsLocalPages) {
    const LocalOrigin origin{OriginStyle::CustomScheme, false};
    const Gate gate(compiledAccessList(), origin, bridgeKey, origin.firstAddress());
    EXPECT_EQ(describe(gate.decide(makeCall("plugin:window|inner_size", "casement://localhost/"))),
              "dispatch: window / inner_size");
    EXPECT_EQ(describe(gate.decide(makeCall("plugin:window|inner_size", "ipc://localhost"))),
              "dispatch: window / inner_size");
    EXPECT_EQ(
        describe(gate.decide(makeCall("plugin:window|inner_size", "http://casement.localhost/"))),
        "refuse: Command plugin:window|inner_size not allowed by ACL");
}

// A grant with the parts the compiled one leaves empty: web view patterns, remote address
// patterns and denials.
constexpr std::string_view mainWindow[] = {"main"};
// Used where the window must not matter, so that the address alone decides.
constexpr std::string_view anyWindow[] = {"*"};
// "?" stands for exactly one character: "panel-1" matches, "panel-12" does not.
constexpr std::string_view panelViews[] = {"panel-?"};
// The fields are the page's origin class, the address pattern for remote pages, the window
// patterns and the web view patterns.
constexpr AccessEntry localMain[] = {{PageOrigin::Local, {}, mainWindow, {}}};
// Has no window pattern at all, so only the web view label can admit a call.
constexpr AccessEntry localPanels[] = {{PageOrigin::Local, {}, {}, panelViews}};
constexpr AccessEntry remoteDocs[] = {
    {PageOrigin::Remote, "https://docs.example/*", anyWindow, {}}};
constexpr AccessEntry localAnyWindow[] = {{PageOrigin::Local, {}, anyWindow, {}}};
// One command may hold several entries, and one that fits is enough. Each entry speaks for its own
// origin class.
constexpr AccessEntry bothOrigins[] = {{PageOrigin::Local, {}, mainWindow, {}},
                                       {PageOrigin::Remote, "https://*", anyWindow, {}}};
constexpr ResolvedCommand customAllowed[] = {
    {"plugin:window|title", localPanels},
    {"plugin:window|theme", remoteDocs},
    {"plugin:window|close", localMain},
    {"plugin:window|hide", bothOrigins},
};
// "close" is denied in a wider set of windows than it is granted for, so no local page gets it.
// "hide" is denied for one remote address range only and stays open to local pages and other https
// pages.
constexpr ResolvedCommand customDenied[] = {
    {"plugin:window|close", localAnyWindow},
    {"plugin:window|hide", remoteDocs},
};
// The manifests are left empty: the gate decides from the allowed and denied tables.
constexpr AccessList customList{{}, customAllowed, customDenied};

// Compares only whether a call is dispatched, as the texts are covered by the tests above.
TEST(Gate, MatchesWebviewPatternsRemotePatternsAndDenials) {
    struct Case {
        const char* command;
        const char* pageUrl;
        const char* window;
        const char* webview;
        bool dispatched;
    };
    const Case cases[] = {
        // A web view pattern admits the call whatever the window.
        {"plugin:window|title", startPage, "other", "panel-1", true},
        {"plugin:window|title", startPage, "main", "panel-12", false},
        {"plugin:window|title", remotePage, "other", "panel-1", false},
        // A remote pattern admits only remote pages whose address matches it.
        {"plugin:window|theme", "https://docs.example/a/b", "w", "w", true},
        {"plugin:window|theme", "https://docs.example", "w", "w", false},
        {"plugin:window|theme", "https://docs.example.evil/x", "w", "w", false},
        {"plugin:window|theme", startPage, "w", "w", false},
        // A denial for the page's origin class wins over any grant.
        {"plugin:window|close", startPage, "main", "main", false},
        {"plugin:window|hide", startPage, "main", "main", true},
        {"plugin:window|hide", "https://other.example/", "w", "w", true},
        {"plugin:window|hide", "https://docs.example/x", "w", "w", false},
    };
    const LocalOrigin origin{OriginStyle::HostPerScheme, false};
    const Gate gate(customList, origin, bridgeKey, origin.firstAddress());
    for (const Case& c : cases) {
        Call call = makeCall(c.command, c.pageUrl, c.window);
        // Replaces the label makeCall copied from the window, so that window and web view can
        // disagree.
        call.webviewLabel = c.webview;
        const GateDecision decision = gate.decide(call);
        EXPECT_EQ(std::holds_alternative<Dispatch>(decision), c.dispatched)
            << c.command << " from " << c.pageUrl << " in " << c.window << "/" << c.webview << ": "
            << describe(decision);
    }
}

// The texts for calls that fail after dispatch, when the service is not registered or does not
// know the command. They name the bare service or command, without the "plugin:" prefix.
TEST(Gate, NotFoundTexts) {
    EXPECT_EQ(serviceNotFound("tray"), "plugin tray not found");
    EXPECT_EQ(commandNotFound("inner_size"), "Command inner_size not found");
}

} // namespace
} // namespace vimlo
