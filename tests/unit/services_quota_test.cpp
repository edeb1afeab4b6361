/*
 * Fills the quotas of a web view up to their limits and checks what is refused, what still fits
 * and what makes room again. The first test drives a ResourceTable directly, the second goes
 * through the menu service, and the last covers listeners on an EventBus. Each keeps its table or
 * bus across all its steps, so a step counts on exactly what the earlier ones left there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "services_fixture.h"
#include "shell/resource_table.h"

namespace vimlo {
namespace {

// A resource that holds a given number of bytes, as an image of that size would.
class Held final : public Resource {
  public:
    explicit Held(std::size_t bytes) : bytes_(bytes) {}
    // The size is only claimed, never allocated, so the test can reach the byte limit without
    // using that memory.
    std::size_t heldBytes() const override { return bytes_; }

  private:
    std::size_t bytes_;
};

// Tries to add a resource and returns the message of the refusal, or an empty text if it was
// accepted. An accepted resource stays in the table and counts in the steps that follow.
std::string refusal(ResourceTable& table, std::size_t bytes, const std::string& owner) {
    try {
        table.add(std::make_shared<Held>(bytes), owner);
    } catch (const CallError& error) {
        return error.message;
    }
    return "";
}

TEST(Quota, AWebViewHoldsABoundedNumberOfResourcesAndBytesUntilItsPageGoes) {
    // Both messages spell out their limits, so a change to either constant has to be made in these
    // texts too.
    const std::string tooMany = "a web view's pages may hold 4096 resources (images, menus and "
                                "menu items) at once; close some first";
    const std::string tooLarge = "a web view's pages may hold 256 MiB of images at once; close "
                                 "some first";
    ResourceTable table;
    ResourceId first = 0;
    for (std::size_t made = 0; made < maxResourcesPerWebview; ++made) {
        // Resources of zero bytes use up the count alone, so the byte limit cannot be what stops
        // the next one.
        const ResourceId id = table.add(std::make_shared<Held>(0), "main");
        first = first ? first : id;
    }
    EXPECT_EQ(refusal(table, 0, "main"), tooMany);
    // Exactly the maximum is accepted in one piece; a single byte more is then refused.
    EXPECT_EQ(refusal(table, maxResourceBytesPerWebview, "other"), "")
        << "another web view has a quota of its own";
    EXPECT_EQ(refusal(table, 1, "other"), tooLarge);

    ASSERT_TRUE(table.close(first));
    EXPECT_EQ(refusal(table, 0, "main"), "") << "closing one makes room for one";
    // The check above has already taken the place that was freed.
    EXPECT_EQ(refusal(table, 0, "main"), tooMany);

    table.releaseOwner("main");
    // first itself was closed earlier, so the id after it is used to show that the release removed
    // a resource that was still open.
    EXPECT_EQ(table.find(first + 1), nullptr) << "the page's resources went with it";
    EXPECT_EQ(refusal(table, 0, "main"), "");
    EXPECT_EQ(refusal(table, 1, "other"), tooLarge) << "the other web view's page stays";
}

// Calls that make several resources make all of them or none: a menu with its items, and
// items appended to a menu.
TEST(Quota, AMenuThatDoesNotFitIsNotMadeAndChangesNothing) {
    ServicesFixture services;
    const nlohmann::json menu = services.ok("menu|new", {{"kind", "Menu"}});
    // The menu is the first resource and the loop adds 4093 images, for made from 2 to 4094. That
    // makes 4094 of 4096.
    for (std::size_t made = 2; made < maxResourcesPerWebview - 1; ++made) {
        services.ok("image|new", {{"rgba", {1, 2, 3, 4}}, {"width", 1}, {"height", 1}});
    }
    // Two places are left: a submenu with two items needs three.
    const nlohmann::json threeEntries = {
        {"kind", "Submenu"},
        {"options", {{"text", "More"}, {"items", {{{"text", "a"}}, {{"text", "b"}}}}}}};
    const std::string full = "a web view's pages may hold 4096 resources (images, menus and "
                             "menu items) at once; close some first";
    EXPECT_EQ(services.error("menu|new", threeEntries), full);
    EXPECT_EQ(services.error("menu|append",
                             {{"rid", menu["rid"]},
                              {"items", {{{"text", "a"}}, {{"text", "b"}}, {{"text", "c"}}}}}),
              full);
    EXPECT_TRUE(services.ok("menu|items", {{"rid", menu["rid"]}}).empty());
    // Two items need both remaining places, so this also shows that the two refused calls used up
    // neither.
    services.ok("menu|append",
                {{"rid", menu["rid"]}, {"items", {{{"text", "a"}}, {{"text", "b"}}}}});
    EXPECT_EQ(services.ok("menu|items", {{"rid", menu["rid"]}}).size(), 2u);

    // Once the page is gone its resources no longer count, and the submenu refused before can be
    // made.
    services.registry.pageGone("main");
    services.ok("menu|new", threeEntries);
}

TEST(Quota, AWebViewHoldsABoundedNumberOfListeners) {
    EventBus bus;
    for (std::size_t held = 0; held < EventBus::maxListenersPerWebview; ++held) {
        // The same listener is registered again and again, and each registration counts towards
        // the limit.
        bus.listen("e", {}, "main", 1);
    }
    try {
        bus.listen("e", {}, "main", 1);
        // Reached only if listen did not throw; without it a missing limit would go unnoticed.
        ADD_FAILURE() << "a listener past the quota was added";
    } catch (const CallError& error) {
        EXPECT_EQ(error.message,
                  "a web view's pages may hold 4096 event listeners at once; remove some first");
    }
    bus.listen("e", {}, "other", 1);
    bus.forgetWebview("main");
    // Succeeds only because forgetWebview gave back the places of "main"; an error thrown here
    // would fail the test.
    bus.listen("e", {}, "main", 1);
}

} // namespace
} // namespace vimlo
