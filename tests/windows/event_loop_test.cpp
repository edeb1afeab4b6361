// The main thread's event loop: order of the first events, work posted from other threads,
// and the exit code.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "window/win32/win32_event_loop.h"

namespace vimlo {
namespace {

TEST(Win32EventLoop, ReadyComesFirstThenPostedWorkInOrderOnTheLoopThread) {
    Win32EventLoop loop;
    const DWORD loopThread = GetCurrentThreadId();
    std::vector<std::string> seen;
    std::vector<DWORD> threads;
    // Queued before the loop runs, yet expected second: the ready callback goes ahead of work that
    // was already waiting.
    loop.post([&] { seen.push_back("posted before run"); });
    // Declared outside the callback so that the thread can be joined after run returns.
    std::thread worker;
    const int code = loop.run([&] {
        seen.push_back("ready");
        worker = std::thread([&] {
            for (int i = 0; i < 100; ++i) {
                // i is captured by value because the work runs later, when the counter has moved
                // on. The vectors need no lock as long as posted work runs on the loop thread,
                // which the recorded thread ids confirm.
                loop.post([&, i] {
                    seen.push_back("from worker " + std::to_string(i));
                    threads.push_back(GetCurrentThreadId());
                });
            }
            // Quitting must not drop work posted earlier: all 100 items are still expected, which
            // with the two first entries makes 102.
            loop.quit(7);
        });
    });
    worker.join();
    EXPECT_EQ(code, 7);
    ASSERT_EQ(seen.size(), 102u);
    EXPECT_EQ(seen[0], "ready");
    EXPECT_EQ(seen[1], "posted before run");
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(seen[static_cast<std::size_t>(i) + 2], "from worker " + std::to_string(i));
    }
    for (const DWORD thread : threads) {
        EXPECT_EQ(thread, loopThread);
    }
}

TEST(Win32EventLoop, QuitOnTheLoopThreadEndsTheLoopWithItsCode) {
    Win32EventLoop loop;
    EXPECT_EQ(loop.run([&] { loop.quit(3); }), 3);
}

} // namespace
} // namespace vimlo
