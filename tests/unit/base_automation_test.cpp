/*
 * Checks that automation is requested by the exact text "true" alone, with an unset value, other
 * capitals, padding and near misses all refused.
 */
#include <gtest/gtest.h>

#include "config/automation.h"

namespace vimlo {
namespace {

TEST(Automation, OnlyTheExactTextTrueRequestsIt) {
    struct Case {
        const char* value;
        bool requested;
    };
    const Case cases[] = {
        {"true", true},    {nullptr, false}, {"", false},    {"TRUE", false},  {"True", false},
        {"1", false},      {"yes", false},   {"on", false},  {" true", false}, {"true ", false},
        {"true\n", false}, {"truex", false}, {"tru", false}, {"false", false},
    };
    for (const Case& c : cases) {
        // A null value prints as unset, because std::string must not be built from null.
        EXPECT_EQ(automationRequested(c.value), c.requested)
            << (c.value ? "\"" + std::string(c.value) + "\"" : "unset");
    }
}

} // namespace
} // namespace vimlo
