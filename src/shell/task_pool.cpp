/*
 * Queues tasks under one mutex and lets worker threads take them in the order they came.
 */
#include "shell/task_pool.h"

#include <algorithm>

namespace vimlo {

TaskPool::~TaskPool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that no worker can miss it between testing its condition and
        // falling asleep.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void TaskPool::run(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (workers_.empty()) {
            // hardware_concurrency may return 0 when the count is unknown; two workers then start.
            const unsigned count = std::max(2u, std::thread::hardware_concurrency());
            for (unsigned i = 0; i < count; ++i) {
                workers_.emplace_back([this] { work(); });
            }
        }
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void TaskPool::work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Checks the queue, not stopping_: tasks still queued at shutdown are run before the
            // workers leave.
            if (queue_.empty()) {
                return;
            }
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        task();
    }
}

} // namespace vimlo
