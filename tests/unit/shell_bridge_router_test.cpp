/*
 * Sends page calls through a bridge router wired to the compiled access list and a window service
 * double, and checks how each one ends: with a result, an error, a drop, a transport failure or no
 * outcome yet. Scheme calls go from post() through outcome() to the router, which hands its
 * outcome to a callback, and send() narrows that to an HTTP answer. Channel messages go in as text
 * and are answered with scripts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "access/access_list.h"
#include "shell/bridge_router.h"

namespace vimlo {
namespace {

const LocalOrigin origin{OriginStyle::CustomScheme, false};
// Twenty characters long; the channel test overwrites exactly that many to spoil the key, so a new
// length has to be carried over there.
constexpr const char* key = "0123456789abcdefghij";

// A window service with one command that answers at once and one that answers later,
// as a service running work on the task pool would.
class WindowServiceDouble final : public CommandTableService {
  public:
    WindowServiceDouble() {
        add("inner_size", [](const Call&) {
            return CallResult::success({{"width", 1280}, {"height", 820}});
        });
        // Keeps a copy of the responder and returns without answering, so the call stays open
        // until a test invokes the copy.
        add("scale_factor", [this](const Call&, Responder& respond) { later = respond; });
    }
    std::string_view name() const override { return "window"; }
    Responder later;
};

// Members are initialised in declaration order, so the registry and the gate must stand above the
// router, which is built from both. The window service is added after the router exists, so the
// router has to work on this registry itself.
struct Fixture {
    Fixture()
        : gate(compiledAccessList(), origin, key, origin.firstAddress()), router(gate, services) {
        auto window = std::make_unique<WindowServiceDouble>();
        windowService = window.get();
        services.add(std::move(window));
    }

    // A call whose body counts how often it is read.
    HttpRequest post(const std::string& command, const std::string& pageOrigin,
                     const std::string& callKey = key, std::string body = "{}") {
        return {"POST",
                "ipc://localhost/" + command,
                {{"Content-Type", "application/json"},
                 {"Origin", pageOrigin},
                 {"Casement-Invoke-Key", callKey},
                 {"Casement-Callback", "11"},
                 {"Casement-Error", "22"}},
                RequestBody([this, body](std::size_t) {
                    // The lambda captures the fixture, so a request must not outlive it. The count
                    // rises per read, and the size argument is ignored.
                    ++bodyReads;
                    return BodyRead{BodyRead::Status::Read, body};
                })};
    }

    // The outcome, or nothing when `respond` was not called at all.
    std::optional<BridgeOutcome> outcome(HttpRequest request) const {
        // Filled by reference from the callback, so only an outcome given before the router
        // returns is seen. A command that answers later must not go through here: its responder
        // would write to a local that is gone.
        std::optional<BridgeOutcome> result;
        router.handleSchemeRequest(std::move(request), true, {"main", "main"},
                                   [&](BridgeOutcome given) { result = std::move(given); });
        return result;
    }
    // The answer, or nullopt when the call got none; `answered` says whether it was decided.
    std::optional<HttpResponse> send(HttpRequest request, bool* answered = nullptr) const {
        const std::optional<BridgeOutcome> given = outcome(std::move(request));
        if (answered) {
            *answered = given.has_value();
        }
        // A dropped call and a transport failure are other alternatives, so get_if yields null and
        // they return nullopt just as silence does.
        if (const auto* response = given ? std::get_if<HttpResponse>(&*given) : nullptr) {
            return *response;
        }
        return std::nullopt;
    }

    ServiceRegistry services;
    int bodyReads = 0;
    WindowServiceDouble* windowService = nullptr;
    Gate gate;
    BridgeRouter router;
};

std::string marker(const HttpResponse& response) {
    return std::string(findHeader(response.headers, "Casement-Response").value_or(""));
}

// The body is read only for a call that runs and takes arguments: a refused call's body may
// be one the engine cannot hand over, or far too large to hold.
TEST(BridgeRouter, SchemeCallsEndInTheServiceOrInTheGatesTexts) {
    struct Case {
        const char* command;
        const char* page;
        const char* marker;
        const char* body;
        int bodyReads;
    };
    // The address holds the command percent-encoded: plugin%3Awindow%7Cinner_size is
    // plugin:window|inner_size in the refusal text. Close is refused even to the local page, after
    // 0 reads. Title and tray pass the gate and fail only at lookup, after 1 read. The size comes
    // back with height before width because the JSON object sorts its keys.
    const Case cases[] = {
        {"plugin%3Awindow%7Cinner_size", "casement://localhost", "ok",
         R"({"height":820,"width":1280})", 1},
        {"plugin%3Awindow%7Cinner_size", "https://127.0.0.1:8443", "error",
         R"("Command plugin:window|inner_size not allowed by ACL")", 0},
        {"plugin%3Awindow%7Cclose", "casement://localhost", "error",
         R"("Command plugin:window|close not allowed by ACL")", 0},
        {"plugin%3Awindow%7Ctitle", "casement://localhost", "error", R"("Command title not found")",
         1},
        {"plugin%3Atray%7Cnew", "casement://localhost", "error", R"("plugin tray not found")", 1},
        {"hello", "https://127.0.0.1:8443", "error", R"("Command hello not found")", 0},
        {"plugin%3A__casement_channel__%7Cfetch", "https://127.0.0.1:8443", "error",
         R"("plugin __casement_channel__ not found")", 0},
    };
    for (const Case& c : cases) {
        Fixture fixture;
        const auto response = fixture.send(fixture.post(c.command, c.page));
        ASSERT_TRUE(response) << c.command;
        // Errors carry status 200 too; the marker header tells them from results.
        EXPECT_EQ(response->status, 200) << c.command;
        EXPECT_EQ(marker(*response), c.marker) << c.command << " from " << c.page;
        EXPECT_EQ(response->body, c.body) << c.command << " from " << c.page;
        EXPECT_EQ(fixture.bodyReads, c.bodyReads) << c.command << " from " << c.page;
    }
}

TEST(BridgeRouter, ArgumentsThatCannotBeReadMatterOnlyForCallsThatRun) {
    Fixture fixture;
    const auto remote = fixture.send(
        fixture.post("plugin%3Awindow%7Cinner_size", "https://127.0.0.1:8443", key, "{not json"));
    ASSERT_TRUE(remote);
    EXPECT_EQ(remote->body, R"("Command plugin:window|inner_size not allowed by ACL")");

    // The same broken body is now parsed, because this call passes the gate, and the parse failure
    // becomes a 500.
    const auto local = fixture.send(
        fixture.post("plugin%3Awindow%7Cinner_size", "casement://localhost", key, "{not json"));
    ASSERT_TRUE(local);
    EXPECT_EQ(local->status, 500);
    EXPECT_NE(local->body.find("parse error"), std::string::npos) << local->body;

    HttpRequest unreadable = fixture.post("plugin%3Awindow%7Cinner_size", "casement://localhost");
    unreadable.body = RequestBody([](std::size_t) {
        return BodyRead{BodyRead::Status::Unreadable, {}};
    });
    // The page could still deliver the call over the message channel: a transport failure
    // makes its script do so, where an error answer would end the call.
    const auto withheld = fixture.outcome(std::move(unreadable));
    ASSERT_TRUE(withheld);
    EXPECT_TRUE(std::holds_alternative<TransportFailed>(*withheld));
}

TEST(BridgeRouter, WrongKeyGetsNoAnswerAndMalformedRequestsGetTheirStatus) {
    Fixture fixture;
    bool answered = false;
    const auto dropped = fixture.send(
        fixture.post("plugin%3Awindow%7Cinner_size", "casement://localhost", "wrong-key-000000000"),
        &answered);
    // The callback did run, with CallDropped, so the call counts as decided although there is no
    // HTTP answer.
    EXPECT_TRUE(answered);
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(std::holds_alternative<CallDropped>(*fixture.outcome(fixture.post(
        "plugin%3Awindow%7Cinner_size", "casement://localhost", "wrong-key-000000000"))));
    EXPECT_EQ(fixture.bodyReads, 0);

    // This request has no key header, yet it gets 405 and is not dropped, so the method is judged
    // before the key.
    const auto get = fixture.send({"GET", "ipc://localhost/x", {}, ""});
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 405);
}

TEST(BridgeRouter, AServiceMayAnswerLater) {
    Fixture fixture;
    bool answered = false;
    std::optional<HttpResponse> response;
    fixture.router.handleSchemeRequest(
        fixture.post("plugin%3Awindow%7Cscale_factor", "casement://localhost"), true,
        {"main", "main"}, [&](BridgeOutcome outcome) {
            answered = true;
            if (auto* given = std::get_if<HttpResponse>(&outcome)) {
                response = std::move(*given);
            }
        });
    EXPECT_FALSE(answered);
    // Shows that the command ran and kept its responder; calling that responder runs the callback
    // above before it returns.
    ASSERT_TRUE(fixture.windowService->later);
    fixture.windowService->later(CallResult::success(1.5));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->body, "1.5");
}

TEST(BridgeRouter, ChannelMessagesFromAnUnknownSenderAreRefused) {
    Fixture fixture;
    std::vector<std::string> scripts;
    const auto collect = [&](std::string script) { scripts.push_back(std::move(script)); };
    const std::string message =
        R"({"cmd":"plugin:window|inner_size","callback":1,"error":2,"payload":{},)"
        R"("options":{"headers":{},"customProtocolIpcBlocked":true},"__CASEMENT_INVOKE_KEY__":")" +
        std::string(key) + R"("})";
    // The empty second argument stands for the unknown sender, so the gate refuses a command the
    // local page may run. The script has to carry id 2, the message's error callback.
    fixture.router.handleChannelMessage(message, "", {"main", "main"}, collect);
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_NE(scripts[0].find("_2"), std::string::npos);
    EXPECT_NE(scripts[0].find("not allowed by ACL"), std::string::npos);

    scripts.clear();
    std::string wrongKey = message;
    wrongKey.replace(wrongKey.find(key), 20, "xxxxxxxxxxxxxxxxxxxx");
    fixture.router.handleChannelMessage(wrongKey, "", {"main", "main"}, collect);
    EXPECT_TRUE(scripts.empty());

    fixture.router.handleChannelMessage("not json", "", {"main", "main"}, collect);
    ASSERT_EQ(scripts.size(), 1u);
    // Text that cannot be parsed gives no callback id to answer to, so the script writes to the
    // console instead; rfind from position 0 is a starts-with test.
    EXPECT_EQ(scripts[0].rfind("console.", 0), 0u) << scripts[0];
}

} // namespace
} // namespace vimlo
