#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "access/access_list.h"
#include "shell/dropped_call_log.h"
#include "shell/page_host.h"

namespace vimlo {
namespace {

constexpr const char* key = "0123456789abcdefghij";

// An event loop that runs posted work only when the test says so; delayed work runs when
// the test lets the time pass.
class ManualLoop final : public EventLoop {
  public:
    void post(std::function<void()> task) override {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    int run(std::function<void()>) override { return 0; }
    void quit(int) override {}
    void postAfter(std::chrono::milliseconds, std::function<void()> task) override {
        later_.push_back(std::move(task));
    }
    void passTime() {
        for (auto& task : std::exchange(later_, {})) {
            task();
        }
    }
    // Runs what has been posted so far; false when nothing was.
    bool runPosted() {
        std::deque<std::function<void()>> tasks;
        {
            const std::lock_guard lock(mutex_);
            tasks.swap(tasks_);
        }
        for (auto& task : tasks) {
            task();
        }
        return !tasks.empty();
    }
    // Waits up to ten seconds for work from the task pool, then runs it.
    bool runPostedWithin() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (runPosted()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

  private:
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::function<void()>> later_;
};

// An app service whose version answers when the test says so, as work on the pool would.
class AppServiceDouble final : public CommandTableService {
  public:
    AppServiceDouble() {
        add("version", [this](const Call&, Responder& respond) { later = respond; });
    }
    std::string_view name() const override { return "app"; }
    Responder later;
};

// A reply that records its answer, whether the request was failed, and whether the host
// still holds it.
struct ReplyProbe {
    std::optional<HttpResponse> answer;
    bool failed = false;
    std::shared_ptr<int> held = std::make_shared<int>(0);

    SchemeReply reply() {
        return {[this, token = held](const HttpResponse& response) { answer = response; },
                [this, token = held] { failed = true; }};
    }
    // True once every copy of the reply is gone, answered, failed or neither.
    bool released() const { return held.use_count() == 1; }
};

struct Fixture {
    explicit Fixture(LocalOrigin pageOrigin = {OriginStyle::CustomScheme, false})
        : config(buildAppConfig().value()), origin(pageOrigin) {
        auto app = std::make_unique<AppServiceDouble>();
        appService = app.get();
        services.add(std::move(app));
        host = makeHost();
    }

    std::unique_ptr<PageHost> makeHost() {
        PageHostParts parts{
            accessList,
            key,
            origin,
            services,
            events,
            [this](std::string_view event, const nlohmann::json&,
                   const std::optional<EventTarget>& to) {
                emitted.push_back(std::string(event) + " to " + (to ? to->label : "all"));
            },
            tasks,
            loop,
            content,
            config.responseHeaders,
            DocumentScriptInputs{config, origin, "linux", key, "", "post", "main", "main", {}}};
        return std::make_unique<PageHost>(std::move(parts), "main", "main");
    }

    std::string bridgeAddress(const std::string& command) const {
        return origin.originOf(bridgeSchemeName) + "/" + command;
    }

    HttpRequest call(const std::string& command, const std::string& page,
                     const std::string& callKey = key) const {
        return {"POST",
                bridgeAddress(command),
                {{"Content-Type", "application/json"},
                 {"Origin", page},
                 {"Casement-Invoke-Key", callKey},
                 {"Casement-Callback", "1"},
                 {"Casement-Error", "2"}},
                "{}"};
    }

    static std::string channelText(const std::string& command) {
        return R"({"cmd":")" + command +
               R"(","callback":1,"error":2,"payload":{},"options":{"headers":{}},)"
               R"("__CASEMENT_INVOKE_KEY__":")" +
               key + R"("})";
    }

    AppConfig config;
    LocalOrigin origin;
    const AccessList& accessList = compiledAccessList();
    ServiceRegistry services;
    AppServiceDouble* appService = nullptr;
    EventBus events;
    std::vector<std::string> emitted;
    ManualLoop loop;
    ContentStore content{std::span<const ContentEntry>()};
    // Joined before what its workers use goes.
    TaskPool tasks;
    std::unique_ptr<PageHost> host;
};

TEST(PageHost, CallsDroppedForAWrongKeyAreHeldUnderOneBoundAndFailedInTime) {
    Fixture fixture;
    const std::size_t sent = PageHost::maxDroppedCalls + 6;
    std::vector<ReplyProbe> probes(sent);
    for (ReplyProbe& probe : probes) {
        fixture.host->schemeRequest(
            fixture.call("plugin%3Aapp%7Cversion", "casement://localhost", "wrong-key"),
            probe.reply());
    }
    EXPECT_EQ(fixture.host->droppedCallsHeld(), PageHost::maxDroppedCalls);
    for (std::size_t i = 0; i < sent; ++i) {
        EXPECT_FALSE(probes[i].answer) << i;
        // The oldest go first, failed so the engine lets their bodies go.
        EXPECT_EQ(probes[i].failed, i < 6) << i;
        EXPECT_EQ(probes[i].released(), i < 6) << i;
    }
    // Each is failed once its time is up.
    fixture.loop.passTime();
    EXPECT_EQ(fixture.host->droppedCallsHeld(), 0u);
    for (std::size_t i = 0; i < sent; ++i) {
        EXPECT_TRUE(probes[i].failed && probes[i].released()) << i;
    }

    struct Release {
        const char* what;
        void (*release)(PageHost&);
        bool failed;
    };
    const Release releases[] = {
        // The page that made the calls goes: they fail, as its other requests do.
        {"a navigation", [](PageHost& host) { host.navigationStarted(); }, true},
        // The engine ends the requests of a web view that is gone itself.
        {"the web view's end", [](PageHost& host) { host.closed(); }, false},
    };
    for (const Release& release : releases) {
        Fixture again;
        ReplyProbe probe;
        again.host->schemeRequest(
            again.call("plugin%3Aapp%7Cversion", "casement://localhost", "wrong-key"),
            probe.reply());
        EXPECT_FALSE(probe.released()) << release.what;
        release.release(*again.host);
        EXPECT_TRUE(probe.released()) << release.what;
        EXPECT_EQ(probe.failed, release.failed) << release.what;
        EXPECT_FALSE(probe.answer) << release.what;
    }
    // Calls that reach a web view after its end are answered that it is gone.
    Fixture closed;
    closed.host->closed();
    ReplyProbe late;
    closed.host->schemeRequest(
        closed.call("plugin%3Aapp%7Cversion", "casement://localhost", "wrong-key"), late.reply());
    ASSERT_TRUE(late.answer);
    EXPECT_EQ(late.answer->body, "failed to acquire webview reference");
}

// A page that floods the host with wrong keys gets a few lines, then counts.
TEST(DroppedCallLog, WritesTheFirstFewOfAPageThenCounts) {
    std::vector<std::string> lines;
    std::vector<std::function<void()>> later;
    DroppedCallLog log(
        [&](std::chrono::milliseconds delay, std::function<void()> task) {
            EXPECT_EQ(delay, DroppedCallLog::countInterval);
            later.push_back(std::move(task));
        },
        [&](const std::string& line) { lines.push_back(line); });
    const std::string one = "page bridge: the bridge key did not match; the call was dropped";
    for (int i = 0; i < 1000; ++i) {
        log.dropped();
    }
    EXPECT_EQ(lines, std::vector<std::string>(DroppedCallLog::linesPerPage, one));
    ASSERT_EQ(later.size(), 1u) << "one count is due for the whole flood";
    later.front()();
    later.clear();
    EXPECT_EQ(lines.back(), "page bridge: the bridge key did not match; 995 more calls were "
                            "dropped");
    for (int i = 0; i < 3; ++i) {
        log.dropped();
    }
    log.pageGone();
    EXPECT_EQ(lines.back(), "page bridge: the bridge key did not match; 3 more calls were dropped");
    // The next page starts afresh; a count that comes due with nothing left writes nothing.
    const std::size_t before = lines.size();
    log.dropped();
    EXPECT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.back(), one);
    for (auto& task : later) {
        task();
    }
    EXPECT_EQ(lines.size(), before + 1);
}

TEST(PageHost, ContentIsMadeOnThePoolAndAnsweredOnTheMainThread) {
    Fixture fixture;
    ReplyProbe probe;
    fixture.host->schemeRequest({"GET", "casement://localhost/index.html", {}, {}}, probe.reply());
    EXPECT_FALSE(probe.answer) << "answered before the main thread ran";
    ASSERT_TRUE(fixture.loop.runPostedWithin());
    ASSERT_TRUE(probe.answer);
    EXPECT_TRUE(probe.released());

    // An engine that cannot wait gets the answer before the call returns.
    ReplyProbe now;
    fixture.host->schemeRequest({"GET", "casement://localhost/", {}, {}}, now.reply(), false);
    EXPECT_TRUE(now.answer);

    // A web view gone before the answer: the engine request is let go on the main thread,
    // unanswered.
    ReplyProbe orphan;
    fixture.host->schemeRequest({"GET", "casement://localhost/", {}, {}}, orphan.reply());
    fixture.host.reset();
    EXPECT_TRUE(orphan.released());
    fixture.loop.runPostedWithin();
    EXPECT_FALSE(orphan.answer);

    // Addresses of neither scheme are not the host's.
    Fixture other;
    EXPECT_TRUE(other.host->isHostScheme("ipc://localhost/x"));
    EXPECT_FALSE(other.host->isHostScheme("https://service.example/"));
    ReplyProbe ignored;
    other.host->schemeRequest({"GET", "https://service.example/", {}, {}}, ignored.reply());
    EXPECT_FALSE(ignored.answer);
}

TEST(PageHost, ACommittedDocumentTakesItsListenersAndRepliesWithIt) {
    Fixture fixture;
    fixture.events.listen("casement://resize", {}, "main", 7);
    EXPECT_EQ(fixture.events.emit("casement://resize", {}, std::nullopt).size(), 1u);
    fixture.host->navigationStarted();
    EXPECT_EQ(fixture.events.emit("casement://resize", {}, std::nullopt).size(), 1u)
        << "the page is still there until the next document commits";
    fixture.host->documentCommitted("casement://localhost/");
    EXPECT_TRUE(fixture.events.emit("casement://resize", {}, std::nullopt).empty());
}

TEST(PageHost, AChannelReplyReachesOnlyTheDocumentThatSentTheCall) {
    const LocalOrigin windows{OriginStyle::HostPerScheme, false};
    const std::string local = "http://casement.localhost/";
    const std::string remote = "https://service.example/app/";
    enum class When { None, BeforeTheCall, AfterTheCall, NavigationStartedAfterTheCall };
    struct Case {
        const char* what;
        std::string shown; // the document committed
        When commit;
        bool runs;
        int scripts;
    };
    const Case cases[] = {
        {"answered while the sender shows", local, When::BeforeTheCall, true, 1},
        {"answered before any document was committed", "", When::None, true, 1},
        {"answered after the sender was replaced", remote, When::AfterTheCall, true, 0},
        // Between the start of a navigation and its commit an engine may run a script in
        // the next document already.
        {"answered while the sender's navigation is under way", local,
         When::NavigationStartedAfterTheCall, true, 0},
        // The engine delivered the message after the next document, of another origin,
        // had replaced its sender: the call does not run at all.
        {"sent by a document already replaced", remote, When::BeforeTheCall, false, 0},
        {"sent while a document without an origin shows", "about:blank", When::BeforeTheCall, false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture fixture(windows);
        if (c.commit == When::BeforeTheCall) {
            fixture.host->documentCommitted(c.shown);
        }
        std::vector<std::string> ran;
        fixture.host->channelMessage(Fixture::channelText("plugin:app|version"), local,
                                     [&](const std::string& script) { ran.push_back(script); });
        ASSERT_EQ(static_cast<bool>(fixture.appService->later), c.runs);
        if (c.commit == When::AfterTheCall) {
            fixture.host->navigationStarted();
            fixture.host->documentCommitted(c.shown);
        }
        if (c.commit == When::NavigationStartedAfterTheCall) {
            fixture.host->navigationStarted();
        }
        if (c.runs) {
            fixture.appService->later(CallResult::success("1.0.2"));
        }
        EXPECT_EQ(static_cast<int>(ran.size()), c.scripts);
    }
}

// Both engines decide by the local origin's root, whatever the window shows first: a page
// of the window's external address is remote on either.
TEST(PageHost, TheApplicationAddressIsTheLocalOriginOnBothEngines) {
    const LocalOrigin origins[] = {{OriginStyle::CustomScheme, false},
                                   {OriginStyle::HostPerScheme, false}};
    for (const LocalOrigin& origin : origins) {
        Fixture fixture(origin);
        ReplyProbe remote;
        fixture.host->schemeRequest(
            fixture.call("plugin%3Aapp%7Cversion", "https://service.example"), remote.reply());
        ASSERT_TRUE(remote.answer);
        EXPECT_EQ(remote.answer->body, R"("Command plugin:app|version not allowed by ACL")");

        ReplyProbe local;
        fixture.host->schemeRequest(fixture.call("plugin%3Aapp%7Cversion", origin.windowOrigin()),
                                    local.reply());
        ASSERT_TRUE(fixture.appService->later) << origin.windowOrigin();
        fixture.appService->later(CallResult::success("1.0.2"));
        ASSERT_TRUE(local.answer);
        EXPECT_EQ(local.answer->body, R"("1.0.2")");
    }
}

TEST(PageHost, FileDragsReachTheWebviewsListenersAsTheShellsEvents) {
    Fixture fixture;
    fixture.host->fileDrag(FileDrag::Enter, {"/a"}, {1, 2});
    fixture.host->fileDrag(FileDrag::Over, {}, {3, 4});
    fixture.host->fileDrag(FileDrag::Drop, {"/a"}, {3, 4});
    fixture.host->fileDrag(FileDrag::Leave, {}, {});
    const std::vector<std::string> expected = {
        "casement://drag-enter to main", "casement://drag-over to main",
        "casement://drag-drop to main", "casement://drag-leave to main"};
    EXPECT_EQ(fixture.emitted, expected);
}

} // namespace
} // namespace vimlo
