/*
 * Runs a table of faulty service calls against one shared fixture and checks that each is refused
 * by naming its bad argument. A menu, a menu item and an image are made first, and their ids are
 * woven into the table so that a call can point at a resource of the wrong kind. Around each call
 * the set of existing resources is compared, then events are emitted to find stray listeners and
 * the menu is listed to find stray items. As the fixture lives through the whole table, the menu
 * must stay empty from the first row to the last.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "services_fixture.h"

namespace vimlo {
namespace {

// A call with bad arguments must name the argument at fault and leave no trace: no
// resource, no event listener, no menu item.
struct BadCall {
    const char* command;
    nlohmann::json args;
    const char* argument; // the name the error must give
};

// What the cases refer to: a menu, a menu item and an image, made as a page makes them.
struct Made {
    // Each field holds just the "rid" value taken from a reply, ready to be put into the arguments
    // of another call.
    nlohmann::json menu;
    nlohmann::json item;
    nlohmann::json image;
};

// The menu is left without items on purpose: the rows that insert at position 1 and the check for
// an empty item list both rely on it. The image is the smallest that fits its size, 1 x 1 pixels
// with four rgba values.
Made makeResources(ServicesFixture& services) {
    return {services.ok("menu|new", {{"kind", "Menu"}})["rid"],
            services.ok("menu|new", {{"kind", "MenuItem"}, {"options", {{"text", "t"}}}})["rid"],
            services.ok("image|new", {{"rgba", {0, 0, 0, 0}}, {"width", 1}, {"height", 1}})};
}

// The resource ids that exist, among the first few hundred.
std::set<ResourceId> existingResources(const ServicesFixture& services) {
    // Finds resources by asking for ids 1 to 256 one by one. Ids above that are not looked at, so
    // the bound must stay above the highest id the table's calls could be given.
    std::set<ResourceId> ids;
    for (ResourceId id = 1; id <= 256; ++id) {
        if (services.resources.find(id)) {
            ids.insert(id);
        }
    }
    return ids;
}

// Builds the rows from the ids of the made resources. A row should hold a single fault, because
// the test accepts just one argument name for it; a second fault would make the result depend on
// the order of the checks.
std::vector<BadCall> badCalls(const Made& made) {
    const auto& [menu, item, image] = made;
    // Several numbers sit just past a limit: 4294967296.0 is 2^32, 256 is one more than a byte
    // holds, and 9007199254740993.0 is 2^53 + 1, which a double cannot represent. With width and
    // height both 4294967295, width * height * 4 worked out in 32 bits would wrap to 4 and wrongly
    // match the four values given, so the size has to be computed without wrapping.
    return {
        {"event|listen", {{"event", "bad name!"}, {"handler", 1}}, "event"},
        {"event|listen", {{"event", ""}, {"handler", 1}}, "event"},
        {"event|listen", {{"event", "e"}}, "handler"},
        {"event|listen", {{"event", "e"}, {"handler", -1}}, "handler"},
        {"event|listen", {{"event", "e"}, {"handler", 1.5}}, "handler"},
        {"event|listen", {{"event", "e"}, {"handler", 4294967296.0}}, "handler"},
        {"event|listen", {{"event", "e"}, {"handler", "1"}}, "handler"},
        {"event|listen",
         {{"event", "e"}, {"handler", 1}, {"target", {{"kind", "Window"}}}},
         "target"},
        {"event|listen",
         {{"event", "e"}, {"handler", 1}, {"target", {{"kind", "Tray"}}}},
         "target"},
        {"event|listen", {{"event", "e"}, {"handler", 1}, {"target", 5}}, "target"},
        {"event|unlisten", {{"event", "e"}}, "eventId"},
        {"event|emit", {{"payload", 1}}, "event"},
        {"event|emit_to", {{"event", "e"}, {"payload", 1}}, "target"},
        {"app|register_listener", {{"event", "exit"}}, "handler"},
        {"app|remove_listener", {{"event", "exit"}, {"id", 12345}}, "id"},

        {"menu|new", {{"kind", "Tray"}}, "kind"},
        {"menu|new", {{"kind", "MenuItem"}, {"options", 5}}, "options"},
        {"menu|new",
         {{"kind", "MenuItem"}, {"options", {{"accelerator", "Ctrl+Nope"}}}},
         "accelerator"},
        {"menu|new", {{"kind", "Predefined"}, {"options", {{"item", "Explode"}}}}, "item"},
        {"menu|new", {{"kind", "Predefined"}}, "item"},
        {"menu|new", {{"kind", "Icon"}, {"options", {{"icon", menu}}}}, "icon"},
        {"menu|new", {{"kind", "Menu"}, {"options", {{"items", {{{"kind", "Menu"}}}}}}}, "items"},
        {"menu|append", {{"rid", item}, {"items", {menu}}}, "rid"},
        {"menu|append", {{"rid", menu}, {"items", {menu}}}, "items"},
        {"menu|append", {{"rid", menu}, {"items", {"text"}}}, "items"},
        {"menu|append", {{"rid", menu}}, "items"},
        {"menu|insert", {{"rid", menu}, {"items", {item}}, {"position", 1}}, "position"},
        {"menu|insert", {{"rid", menu}, {"items", {item}}, {"position", -1}}, "position"},
        {"menu|text", {{"rid", image}}, "rid"},
        {"menu|text", {{"rid", item}, {"kind", "Check"}}, "kind"},
        {"menu|is_checked", {{"rid", item}}, "rid"},
        {"menu|set_icon", {{"rid", item}, {"icon", image}}, "rid"},
        {"menu|set_enabled", {{"rid", item}, {"enabled", "yes"}}, "enabled"},
        {"menu|set_text", {{"rid", item}}, "text"},
        {"menu|get", {{"rid", menu}}, "id"},

        {"path|resolve_directory", {{"directory", "nowhere"}}, "directory"},
        {"path|resolve_directory", {{"directory", 7}}, "directory"},
        {"path|resolve_directory", nlohmann::json::object(), "directory"},
        {"path|resolve_directory", {{"directory", "appData"}, {"path", "/etc/passwd"}}, "path"},
        {"path|join", {{"paths", "a"}}, "paths"},
        {"path|join", {{"paths", {"a", 1}}}, "paths"},
        {"path|normalize", {{"path", nullptr}}, "path"},
        {"path|basename", {{"path", "a"}, {"ext", false}}, "ext"},

        {"image|new", {{"width", 1}, {"height", 1}}, "rgba"},
        {"image|new", {{"rgba", {1, 2, 3}}, {"width", 1}, {"height", 1}}, "rgba"},
        {"image|new", {{"rgba", {1, 2, 3, 256}}, {"width", 1}, {"height", 1}}, "rgba"},
        {"image|new", {{"rgba", {1, 2, 3, -1}}, {"width", 1}, {"height", 1}}, "rgba"},
        {"image|new", {{"rgba", "AAAA"}, {"width", 1}, {"height", 1}}, "rgba"},
        {"image|new", {{"rgba", {{"0", 1}, {"2", 1}}}, {"width", 1}, {"height", 1}}, "rgba"},
        {"image|new", {{"rgba", {1, 2, 3, 4}}, {"width", 1e300}, {"height", 1}}, "width"},
        {"image|new",
         {{"rgba", {1, 2, 3, 4}}, {"width", 4294967295u}, {"height", 4294967295u}},
         "rgba"},
        {"image|from_bytes", {{"bytes", {71, 73, 70, 56, 57, 97}}}, "bytes"},
        {"image|from_bytes", nlohmann::json::object(), "bytes"},
        {"image|from_path", {{"path", "/nonexistent/file.png"}}, "path"},
        {"image|from_path", {{"path", "/dev/zero"}}, "path"},
        {"image|from_path", {{"path", "/"}}, "path"},
        {"image|size", {{"rid", menu}}, "rid"},
        {"image|rgba", {{"rid", 0}}, "rid"},
        {"image|rgba", {{"rid", 9007199254740993.0}}, "rid"},
        {"resources|close", {{"rid", "1"}}, "rid"},
    };
}

TEST(Services, BadArgumentsAreNamedAndNothingIsMade) {
    ServicesFixture services;
    const Made made = makeResources(services);
    for (const BadCall& bad : badCalls(made)) {
        // Puts the command and its arguments into the failure messages of this pass, since the
        // rows have no names of their own.
        SCOPED_TRACE(std::string(bad.command) + " " + bad.args.dump());
        // Taken anew for each row, so a resource left behind by one call is reported for that row
        // and not again for those after it.
        const std::set<ResourceId> before = existingResources(services);

        const std::string error = services.error(bad.command, bad.args);
        // The closing backtick, colon and space are part of the prefix, so a longer argument name
        // that merely begins the same does not pass. The reason that follows is free to change.
        EXPECT_TRUE(error.starts_with("invalid args `" + std::string(bad.argument) + "`: "))
            << error;

        EXPECT_EQ(existingResources(services), before) << "a resource appeared";
        // Rows without a textual event have no name under which a listener could be found, so they
        // skip this step.
        if (bad.args.contains("event") && bad.args["event"].is_string()) {
            const std::string event = bad.args["event"];
            EXPECT_TRUE(services.events.emit(event, nullptr, std::nullopt).empty())
                << "a listener appeared";
            // Listeners for app events are kept under the name that runEventName gives, so the
            // plain name alone would miss one left by app|register_listener.
            EXPECT_TRUE(services.events.emit(runEventName(event), nullptr, std::nullopt).empty())
                << "an app listener appeared";
        }
        // Looks at the same menu after each row, which also catches an append or insert that
        // reported its error after it had already added something.
        EXPECT_EQ(services.ok("menu|items", {{"rid", made.menu}}), nlohmann::json::array())
            << "a menu item appeared";
    }
}

} // namespace
} // namespace vimlo
