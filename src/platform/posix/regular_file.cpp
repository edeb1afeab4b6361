#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vimlo {
namespace {

// Closes the descriptor on every path out.
class FileDescriptor {
  public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~FileDescriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return descriptor_; }

  private:
    int descriptor_;
};

} // namespace

FileRead readRegularFile(const std::string& utf8Path, std::size_t limit) {
    // Non-blocking, so opening a FIFO does not wait for a writer; no controlling terminal.
    const FileDescriptor file(
        ::open(utf8Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0) {
        return {FileRead::Status::Unreadable, {}};
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return {FileRead::Status::Unreadable, {}};
    }
    if (!S_ISREG(status.st_mode)) {
        return {FileRead::Status::NotRegular, {}};
    }
    if (static_cast<std::size_t>(status.st_size) > limit) {
        return {FileRead::Status::TooLarge, {}};
    }
    FileRead read;
    read.bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t filled = 0;
    // The file may change while it is read: stop at its end or at the size it had.
    while (filled < read.bytes.size()) {
        const ssize_t got =
            ::read(file.get(), read.bytes.data() + filled, read.bytes.size() - filled);
        if (got < 0) {
            return {FileRead::Status::Unreadable, {}};
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    read.bytes.resize(filled);
    return read;
}

} // namespace vimlo
