#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "services_fixture.h"

namespace vimlo {
namespace {

TEST(BuiltInServices, RegisterTheEightServicesInOrderThenTheChannelAndNothingElse) {
    // The order is the order pages' service scripts are injected in; no tray service.
    ServicesFixture fixture;
    std::vector<std::string_view> names;
    for (const auto& service : fixture.registry.all()) {
        names.push_back(service->name());
    }
    const std::vector<std::string_view> expected = {"path",    "event", "window",
                                                    "webview", "app",   "resources",
                                                    "image",   "menu",  "__casement_channel__"};
    EXPECT_EQ(names, expected);
}

} // namespace
} // namespace vimlo
