#pragma once

#include <cstddef>
#include <string>

namespace vimlo {

// What reading a file whole gave: its bytes, or why there are none.
struct FileRead {
    enum class Status { Read, NotRegular, TooLarge, Unreadable };

    Status status = Status::Read;
    std::string bytes; // the whole file when read; empty otherwise
};

// Reads the regular file at `utf8Path` whole, when it holds at most `limit` bytes. The file
// is opened first and the opened file is checked, so a link swapped in between cannot make
// this read a device, FIFO or directory (which would block or never end); opening never
// waits for a FIFO's writer.
FileRead readRegularFile(const std::string& utf8Path, std::size_t limit);

} // namespace vimlo
