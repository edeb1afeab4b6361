#include <gio/gio.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/posix/user_data_callback.h"

namespace vimlo {
namespace {

// Runs the default main context until nothing is left to do.
void runPending() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

// A main-loop source keeps its callable until the source goes, whether it ran or was removed
// before it could.
TEST(UserDataCallback, SourceKeepsItsCallableUntilItGoes) {
    for (const bool removeFirst : {false, true}) {
        auto held = std::make_shared<int>(0);
        int runs = 0;
        const auto idle = keptUntilDestroyed<gboolean()>([held, &runs] {
            ++runs;
            return gboolean(G_SOURCE_REMOVE);
        });
        const guint source =
            g_idle_add_full(G_PRIORITY_DEFAULT, idle.function, idle.data, idle.destroy);
        EXPECT_EQ(held.use_count(), 2) << removeFirst;
        if (removeFirst) {
            g_source_remove(source);
        }
        runPending();
        EXPECT_EQ(runs, removeFirst ? 0 : 1) << removeFirst;
        EXPECT_EQ(held.use_count(), 1) << removeFirst;
    }
}

// A source that stays gets the same callable on every run.
TEST(UserDataCallback, RepeatingSourceRunsOneCallable) {
    std::vector<int> seen;
    const auto idle = keptUntilDestroyed<gboolean()>([&seen, count = 0]() mutable {
        seen.push_back(++count);
        return gboolean(count < 3 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE);
    });
    g_idle_add_full(G_PRIORITY_DEFAULT, idle.function, idle.data, idle.destroy);
    runPending();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

// An asynchronous call's completion gets the call's own arguments, and its callable goes
// after that one call.
TEST(UserDataCallback, CompletionIsCalledOnceWithItsArguments) {
    auto held = std::make_shared<int>(0);
    bool completed = false;
    const auto finished =
        callOnce<void(GObject*, GAsyncResult*)>([held, &completed](GObject*, GAsyncResult* result) {
            completed = g_task_propagate_boolean(G_TASK(result), nullptr);
        });
    GTask* task = g_task_new(nullptr, nullptr, finished.function, finished.data);
    g_task_return_boolean(task, TRUE);
    g_object_unref(task);
    EXPECT_EQ(held.use_count(), 2);
    runPending();
    EXPECT_TRUE(completed);
    EXPECT_EQ(held.use_count(), 1);
}

} // namespace
} // namespace vimlo
