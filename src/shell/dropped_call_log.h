#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace vimlo {

// The diagnostics of calls dropped for a wrong key, for one web view. The first few of a
// page each get their line; after that they are counted, and the count is written once an
// interval and when the page goes, so a page sending thousands cannot flood the user's
// journal. No line names a key.
class DroppedCallLog {
  public:
    using Sink = std::function<void(const std::string& line)>;
    // Runs the task once the delay has passed, unless this log is gone by then.
    using Later = std::function<void(std::chrono::milliseconds delay, std::function<void()> task)>;

    static constexpr std::size_t linesPerPage = 5;
    static constexpr std::chrono::seconds countInterval{10};

    // `sink` defaults to standard error.
    DroppedCallLog(Later later, Sink sink = {});

    void dropped();
    // A new document replaced the page: what is still uncounted is written.
    void pageGone();

  private:
    void writeCount();

    Later later_;
    Sink sink_;
    std::size_t linesWritten_ = 0;
    std::size_t uncounted_ = 0;
    bool countDue_ = false;
};

} // namespace vimlo
