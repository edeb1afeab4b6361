/*
 * Checks which events a window's pages hear when its state is reported, and which repeated reports
 * stay silent. Heard supplies a WindowEvents whose callback turns each event into one line of
 * text. Each table case drives a fresh WindowEvents through a short sequence of reports, and the
 * whole list of lines is compared, so a missing, extra or reordered event fails.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/window_events.h"

namespace vimlo {
namespace {

// What pages hear of a window, one line an event: "<name> <payload> to <label>".
struct Heard {
    std::vector<std::string> lines;

    WindowEvents events() {
        // The callback keeps a pointer to this object, so the Heard must outlive the WindowEvents
        // it hands out and must not be moved meanwhile.
        return WindowEvents("main", [this](std::string_view event, const nlohmann::json& payload,
                                           const std::optional<EventTarget>& to) {
            // An event without a window target is written as "?", which no case expects. The
            // payload is dumped compactly with its keys in alphabetical order, hence height before
            // width in the expected lines.
            lines.push_back(std::string(event) + " " + payload.dump() + " to " +
                            (to && to->kind == EventTarget::Kind::Window ? to->label : "?"));
        });
    }
};

TEST(WindowEvents, PagesHearEachChangeOnceWithItsPayload) {
    struct Case {
        const char* what;
        std::function<void(WindowEvents&)> report;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"a size, again, another",
         [](WindowEvents& e) {
             e.resized({800, 600});
             e.resized({800, 600});
             // One differing dimension is enough to count as a new size.
             e.resized({800, 601});
         },
         {R"(casement://resize {"height":600,"width":800} to main)",
          R"(casement://resize {"height":601,"width":800} to main)"}},
        {"a position, again",
         [](WindowEvents& e) {
             e.moved({-5, 7});
             e.moved({-5, 7});
         },
         {R"(casement://move {"x":-5,"y":7} to main)"}},
        {"focus from the window and the web view, then blur",
         [](WindowEvents& e) {
             e.focusChanged(true);
             e.focusChanged(true);
             e.focusChanged(false);
             e.focusChanged(false);
         },
         {"casement://focus null to main", "casement://blur null to main"}},
        {"a blur before any focus is no change",
         [](WindowEvents& e) { e.focusChanged(false); },
         {}},
        {"the starting theme, then a change",
         [](WindowEvents& e) {
             // Sets the theme to compare with and sends nothing, so the Light report that follows
             // is no change and only the first Dark is heard.
             e.startsWithTheme(Theme::Light);
             e.themeChanged(Theme::Light);
             e.themeChanged(Theme::Dark);
             e.themeChanged(Theme::Dark);
         },
         {R"(casement://theme-changed "dark" to main)"}},
        {"scale changes are each heard",
         [](WindowEvents& e) {
             // Unlike sizes and positions, an identical scale report is not filtered out: two
             // calls give two lines.
             e.scaleChanged(1.5, {1200, 900});
             e.scaleChanged(1.5, {1200, 900});
         },
         {R"(casement://scale-change {"scaleFactor":1.5,"size":{"height":900,"width":1200}} to main)",
          R"(casement://scale-change {"scaleFactor":1.5,"size":{"height":900,"width":1200}} to main)"}},
        {"close requested, destroyed",
         [](WindowEvents& e) {
             e.closeRequested();
             e.destroyed();
         },
         {"casement://close-requested null to main", "casement://destroyed null to main"}},
    };
    for (const Case& c : cases) {
        // A new recorder and a new WindowEvents for each case, since the last size, position,
        // focus and theme are remembered between reports.
        Heard heard;
        WindowEvents events = heard.events();
        c.report(events);
        EXPECT_EQ(heard.lines, c.heard) << c.what;
    }
}

} // namespace
} // namespace vimlo
