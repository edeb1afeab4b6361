/*
 * Exercises EventBus by itself and then the event and app commands that work on it. A listener is
 * registered with an event name, a target, the label of its webview and a callback number, and
 * emit returns the scripts meant for the webviews, which are compared as text here and never run.
 * The service tests send commands through ServicesFixture and then emit on the same bus to see
 * whether a listener was really added or removed.
 */
#include <gtest/gtest.h>

#include "services_fixture.h"
#include "shell/event_bus.h"

namespace vimlo {
namespace {

using Kind = EventTarget::Kind;

TEST(EventBus, EmitReachesTheListenersWhoseTargetMatches) {
    EventBus bus;
    // Each listener has its own callback number, so a number found in a script identifies the
    // listener. 105 waits for a different event and must not turn up in any case.
    const std::uint32_t any = bus.listen("e", {}, "main", 101);
    const std::uint32_t window = bus.listen("e", {Kind::Window, "main"}, "main", 102);
    const std::uint32_t webview = bus.listen("e", {Kind::Webview, "main"}, "main", 103);
    const std::uint32_t anyLabel = bus.listen("e", {Kind::AnyLabel, "other"}, "main", 104);
    bus.listen("other-event", {}, "main", 105);

    struct Case {
        std::optional<EventTarget> to;
        std::vector<std::uint32_t> handlers;
    };
    // A listener without a target hears every emission of its event, and an emission without a
    // target, or with a default one, reaches all four. AnyLabel compares labels only, from either
    // side: an emission to Window "other" reaches 104, and one to AnyLabel "main" reaches both 102
    // and 103. Window and Webview do not match each other even under the same label.
    const Case cases[] = {
        {std::nullopt, {101, 102, 103, 104}},
        {EventTarget{}, {101, 102, 103, 104}},
        {EventTarget{Kind::Window, "main"}, {101, 102}},
        {EventTarget{Kind::Webview, "main"}, {101, 103}},
        {EventTarget{Kind::AnyLabel, "main"}, {101, 102, 103}},
        {EventTarget{Kind::Window, "other"}, {101, 104}},
        {EventTarget{Kind::Webview, "nobody"}, {101}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> reached;
        for (const EventDelivery& delivery : bus.emit("e", 1, c.to)) {
            EXPECT_EQ(delivery.webviewLabel, "main");
            for (std::uint32_t handler = 101; handler <= 105; ++handler) {
                // The parenthesis and the comma enclose the number, so it cannot match as part of
                // a longer one.
                if (delivery.script.find("dispatch(" + std::to_string(handler) + ",") !=
                    std::string::npos) {
                    reached.push_back(handler);
                }
            }
        }
        EXPECT_EQ(reached, c.handlers) << (c.to ? c.to->label : "none");
    }
    EXPECT_NE(any, window);
    EXPECT_NE(webview, anyLabel);
}

TEST(EventBus, TheDeliveryCallsTheListenersCallbackWithEventIdAndPayload) {
    EventBus bus;
    // 4000000000 is above the signed 32-bit maximum of 2147483647, so a signed conversion on the
    // way would show as a negative number in the script.
    const std::uint32_t id = bus.listen("casement://resize", {}, "main", 4000000000u);
    const auto deliveries =
        bus.emit("casement://resize", {{"width", 800}, {"text", "a\u2028b</script>"}}, {});
    ASSERT_EQ(deliveries.size(), 1u);
    // Object keys come out sorted, so text precedes width. U+2028 has to appear as an escape,
    // because older JavaScript engines take the raw character as a line break inside a string
    // literal.
    EXPECT_EQ(deliveries[0].script,
              "window.__CASEMENT_INTERNALS__.events.dispatch(4000000000, "
              "{\"event\":\"casement://resize\",\"id\":" +
                  std::to_string(id) +
                  ",\"payload\":{\"text\":\"a\\u2028b</script>\",\"width\":800}});");
}

TEST(EventBus, UnlistenRemovesOnlyTheCallersOwnListener) {
    EventBus bus;
    const std::uint32_t id = bus.listen("e", {}, "main", 7);
    // Both the event name and the webview label must match the registration. The successful call
    // that follows shows that the two refused ones left the listener in place.
    EXPECT_FALSE(bus.unlisten("e", id, "other"));
    EXPECT_FALSE(bus.unlisten("f", id, "main"));
    const auto removed = bus.unlisten("e", id, "main");
    ASSERT_TRUE(removed);
    // The removed listener is handed back because its callback number is needed for the script
    // that releases the callback in the page.
    EXPECT_EQ(removed->handler, 7u);
    EXPECT_EQ(releaseListenerScript(*removed), "window.__CASEMENT_INTERNALS__.events.release(7);");
    EXPECT_TRUE(bus.emit("e", nullptr, std::nullopt).empty());
    EXPECT_FALSE(bus.unlisten("e", id, "main"));
}

TEST(EventBus, AReplacedPageLosesItsListeners) {
    EventBus bus;
    bus.listen("e", {}, "main", 1);
    bus.listen("e", {}, "second", 2);
    bus.forgetWebview("main");
    const auto deliveries = bus.emit("e", nullptr, std::nullopt);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].webviewLabel, "second");
}

TEST(EventService, ListenAnswersAListenerIdThatUnlistenTakes) {
    ServicesFixture services;
    const nlohmann::json id =
        services.ok("event|listen", {{"event", "my-event"},
                                     {"target", {{"kind", "Window"}, {"label", "main"}}},
                                     {"handler", 9}});
    ASSERT_TRUE(id.is_number_unsigned());
    EXPECT_EQ(services.events.emit("my-event", 1, EventTarget{Kind::Window, "main"}).size(), 1u);
    // The fixture discards what these emissions deliver, so only their acceptance is checked. The
    // target may be a bare label, as here, as well as the object used for listening.
    services.ok("event|emit", {{"event", "my-event"}, {"payload", {1, 2}}});
    services.ok("event|emit_to", {{"event", "my-event"}, {"target", "main"}, {"payload", nullptr}});
    services.ok("event|unlisten", {{"event", "my-event"}, {"eventId", id}});
    EXPECT_TRUE(services.events.emit("my-event", 1, std::nullopt).empty());
    // Removing it again is harmless.
    services.ok("event|unlisten", {{"event", "my-event"}, {"eventId", id}});
}

TEST(AppService, RunEventListenersComeAndGo) {
    ServicesFixture services;
    const nlohmann::json id =
        services.ok("app|register_listener", {{"event", "exit-requested"}, {"handler", 3}});
    EXPECT_EQ(services.events.emit("casement://app/exit-requested", nullptr, std::nullopt).size(),
              1u);
    services.ok("app|remove_listener", {{"event", "exit-requested"}, {"id", id}});
    EXPECT_TRUE(
        services.events.emit("casement://app/exit-requested", nullptr, std::nullopt).empty());
}

TEST(AppService, NamesTheProgram) {
    ServicesFixture services;
    EXPECT_EQ(services.ok("app|name"), "Zorvel Vimlo");
    EXPECT_EQ(services.ok("app|identifier"), "com.zorvel.vimlo");
    EXPECT_EQ(services.ok("app|supports_multiple_windows"), true);
}

} // namespace
} // namespace vimlo
