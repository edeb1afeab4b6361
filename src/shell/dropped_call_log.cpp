/*
 * Limits how much is logged about dropped calls: early ones get a line each, later ones are added
 * up and written as one sum.
 */
#include "shell/dropped_call_log.h"

#include <iostream>
#include <utility>

namespace vimlo {

DroppedCallLog::DroppedCallLog(Later later, Sink sink)
    : later_(std::move(later)),
      sink_(sink ? std::move(sink)
                 : Sink([](const std::string& line) { std::cerr << line << std::endl; })) {}

void DroppedCallLog::dropped() {
    if (linesWritten_ < linesPerPage) {
        ++linesWritten_;
        sink_("page bridge: the bridge key did not match; the call was dropped");
        return;
    }
    ++uncounted_;
    // One timer at a time covers all further drops. With eight quick drops, five lines appear at
    // once and a single "3 more" follows after the interval.
    if (!countDue_) {
        countDue_ = true;
        later_(countInterval, [this] {
            countDue_ = false;
            writeCount();
        });
    }
}

void DroppedCallLog::pageGone() {
    writeCount();
    linesWritten_ = 0;
}

void DroppedCallLog::writeCount() {
    if (uncounted_ == 0) {
        return;
    }
    sink_("page bridge: the bridge key did not match; " + std::to_string(uncounted_) +
          " more calls were dropped");
    uncounted_ = 0;
}

} // namespace vimlo
