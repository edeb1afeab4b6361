/*
 * Checks how JSON call arguments become numbers, text and bytes, with a CallError for values that
 * do not fit, and how a point or a window frame is matched to the index of a monitor.
 */
#include <gtest/gtest.h>

#include "ports/desktop.h"
#include "services/service_args.h"

namespace vimlo {
namespace {

TEST(ServiceArgs, WholeNumbersInRangeOnly) {
    // An empty expectation means the call must throw. The value counts, not its JSON type: 7.0
    // passes as 7 while 1.5 does not, and 4294967295 is the last number that fits.
    const std::pair<nlohmann::json, std::optional<std::uint32_t>> cases[] = {
        {0, 0u},
        {4294967295u, 4294967295u},
        {7.0, 7u},
        {4294967296u, std::nullopt},
        {-1, std::nullopt},
        {1.5, std::nullopt},
        {1e300, std::nullopt},
        {"3", std::nullopt},
        {true, std::nullopt},
        {nlohmann::json::array(), std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        const nlohmann::json args = {{"n", value}};
        if (expected) {
            EXPECT_EQ(requiredUnsigned(args, "n"), *expected) << value;
        } else {
            EXPECT_THROW(requiredUnsigned(args, "n"), CallError) << value;
        }
    }
    EXPECT_EQ(requiredSigned({{"n", -2147483648}}, "n"), -2147483647 - 1);
    EXPECT_THROW(requiredSigned({{"n", 2147483648u}}, "n"), CallError);
    // For an optional argument, an explicit null counts as absent instead of being an error.
    EXPECT_FALSE(optionalUnsigned({{"n", nullptr}}, "n"));
}

TEST(ServiceArgs, MessagesNameTheArgument) {
    try {
        requiredText(nlohmann::json::object(), "path");
        FAIL();
    } catch (const CallError& error) {
        EXPECT_EQ(error.message, "invalid args `path`: a value is required");
    }
    try {
        requiredText(nlohmann::json{{"path", 3}}, "path");
        FAIL();
    } catch (const CallError& error) {
        EXPECT_EQ(error.message, "invalid args `path`: expected a string");
    }
}

TEST(ServiceArgs, BytesFromArraysAndTypedArrayObjects) {
    // The length 3 is given because the leading zero byte would otherwise end the string. The
    // literal is split so that the A is not read as another hex digit of \xff.
    EXPECT_EQ(bytesFromJson({0, 255, 65}, "b"), std::string("\0\xff"
                                                            "A",
                                                            3));
    // Pairs that start with a string make a JSON object. The keys give the positions, so 65 at "0"
    // comes before 66 at "1".
    EXPECT_EQ(bytesFromJson({{"1", 66}, {"0", 65}}, "b"), "AB");
    EXPECT_EQ(bytesFromJson(nlohmann::json::array(), "b"), "");
    EXPECT_THROW(bytesFromJson({{"0", 65}, {"x", 66}}, "b"), CallError);
    EXPECT_THROW(bytesFromJson({1, "2"}, "b"), CallError);
    EXPECT_THROW(bytesFromJson("AB", "b"), CallError);
}

TEST(Desktop, MonitorsByPointAndByWindowFrame) {
    const std::vector<MonitorInfo> monitors = {
        {"left", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0},
        {"right", {1920, 0, 2560, 1440}, {1920, 0, 2560, 1400}, 1.5},
    };
    // Right and bottom edges are exclusive: x 1919 is still on the left monitor, 1920 is on the
    // right one. A point on no monitor gets no index, not the nearest.
    EXPECT_EQ(monitorAt(monitors, {0, 0}), 0u);
    EXPECT_EQ(monitorAt(monitors, {1919, 1079}), 0u);
    EXPECT_EQ(monitorAt(monitors, {1920, 0}), 1u);
    EXPECT_EQ(monitorAt(monitors, {100, 1200}), std::nullopt);
    EXPECT_EQ(monitorAt(monitors, {-1, 0}), std::nullopt);

    EXPECT_EQ(monitorFor(monitors, {100, 100, 800, 600}), 0u);
    // The frame spans x 1700 to 2500, with 220 pixels on the left monitor and 580 on the right.
    EXPECT_EQ(monitorFor(monitors, {1700, 100, 800, 600}), 1u); // more of it on the right
    EXPECT_EQ(monitorFor(monitors, {-5000, 1200, 10, 10}), 0u); // off screen: the nearest
    EXPECT_EQ(monitorFor(monitors, {5000, 5000, 10, 10}), 1u);
    EXPECT_EQ(monitorFor({}, {0, 0, 1, 1}), std::nullopt);
    // The far edge, 2147483000 + 2147483647 = 4294966647, does not fit a signed 32-bit number, so
    // the edges must be computed in a wider type.
    EXPECT_EQ(monitorFor(monitors, {2147483000, 2147483000, 2147483647, 2147483647}), 1u);
}

} // namespace
} // namespace vimlo
