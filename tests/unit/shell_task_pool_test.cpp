/*
 * Checks that a task pool runs its work away from the calling thread and that two tasks can be in
 * progress at once. The tasks capture the test's locals by reference and report through them,
 * while the test thread waits up to 30 seconds for the reports.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "shell/task_pool.h"

namespace vimlo {
namespace {

TEST(TaskPool, RunsEveryTaskOffTheCallingThread) {
    std::mutex mutex;
    std::condition_variable done;
    std::set<std::thread::id> threads;
    int finished = 0;
    constexpr int count = 200;
    {
        TaskPool pool;
        for (int i = 0; i < count; ++i) {
            pool.run([&] {
                std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
                ++finished;
                done.notify_all();
            });
        }
        // Declared after the pool, so it is released before the pool is destroyed and a task still
        // finishing can take the mutex.
        std::unique_lock lock(mutex);
        ASSERT_TRUE(
            done.wait_for(lock, std::chrono::seconds(30), [&] { return finished == count; }));
    }
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST(TaskPool, TwoTasksCanWaitForEachOther) {
    // With one worker this would deadlock: answers are computed in parallel.
    std::atomic<int> arrived = 0;
    std::mutex mutex;
    std::condition_variable both;
    std::atomic<int> passed = 0;
    TaskPool pool;
    for (int i = 0; i < 2; ++i) {
        pool.run([&] {
            std::unique_lock lock(mutex);
            ++arrived;
            both.notify_all();
            // Waiting releases the mutex, which lets the second task enter and raise arrived to 2.
            if (both.wait_for(lock, std::chrono::seconds(30), [&] { return arrived == 2; })) {
                ++passed;
            }
        });
    }
    // 3000 rounds of 10 ms give the tasks the same 30 seconds they allow each other.
    for (int i = 0; i < 3000 && passed < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(passed, 2);
}

} // namespace
} // namespace vimlo
