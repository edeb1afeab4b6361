/*
 * Feeds timed process exits to ProcessExits and checks which recovery it picks for each. Times are
 * passed in as steady_clock points, so a minute of exits runs without any waiting. The exits of
 * one case go to one object in time order, because each answer depends on the exits before it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "conveniences/process_exits.h"

namespace vimlo {
namespace {

using Process = ProcessExits::Process;
using Recovery = ProcessExits::Recovery;

struct Exit {
    int atSecond;
    Process process;
    Recovery expected;
};

// The minute slides along with the exits. At 91 the exit at 30 is already 61 seconds old, so
// recovery goes on, while at 60 the exit at 0 is exactly 60 seconds old and makes this one the
// third.
TEST(ProcessExits, RecoversUntilTheEngineKeepsFailing) {
    struct Case {
        const char* name;
        std::vector<Exit> exits;
    };
    const Case cases[] = {
        {"a render exit reloads, a browser exit rebuilds",
         {{0, Process::Render, Recovery::Reload}, {1, Process::Browser, Recovery::Rebuild}}},
        {"a third exit within the minute is given up on, whichever process",
         {{0, Process::Browser, Recovery::Rebuild},
          {10, Process::Render, Recovery::Reload},
          {59, Process::Render, Recovery::GiveUp}}},
        {"exits a minute apart are each recovered from",
         {{0, Process::Render, Recovery::Reload},
          {30, Process::Render, Recovery::Reload},
          {91, Process::Browser, Recovery::Rebuild},
          {122, Process::Render, Recovery::Reload}}},
        {"an exit exactly at the minute's end still counts",
         {{0, Process::Render, Recovery::Reload},
          {1, Process::Render, Recovery::Reload},
          {60, Process::Browser, Recovery::GiveUp}}},
    };
    for (const Case& test : cases) {
        ProcessExits exits;
        const auto start = std::chrono::steady_clock::time_point{};
        for (const Exit& exit : test.exits) {
            EXPECT_EQ(exits.ended(exit.process, start + std::chrono::seconds(exit.atSecond)),
                      exit.expected)
                << test.name << ", at second " << exit.atSecond;
        }
    }
}

} // namespace
} // namespace vimlo
