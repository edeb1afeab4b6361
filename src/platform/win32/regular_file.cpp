#include "platform/regular_file.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/win32/wide_text.h"

namespace vimlo {
namespace {

// Closes the handle on every path out.
class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

} // namespace

FileRead readRegularFile(const std::string& utf8Path, std::size_t limit) {
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open; others may go on writing.
    const std::wstring path = widen(utf8Path);
    const FileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        // Only to name the problem: a folder is not a file to read.
        const DWORD attributes = GetFileAttributesW(path.c_str());
        const bool folder =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return {folder ? FileRead::Status::NotRegular : FileRead::Status::Unreadable, {}};
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(file.get()) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(file.get(), &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {FileRead::Status::NotRegular, {}};
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) {
        return {FileRead::Status::Unreadable, {}};
    }
    if (static_cast<unsigned long long>(size.QuadPart) > limit) {
        return {FileRead::Status::TooLarge, {}};
    }
    FileRead read;
    read.bytes.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t filled = 0;
    // The file may change while it is read: stop at its end or at the size it had.
    while (filled < read.bytes.size()) {
        const DWORD want = static_cast<DWORD>(
            std::min<std::size_t>(read.bytes.size() - filled, std::size_t{1} << 30));
        DWORD got = 0;
        if (!ReadFile(file.get(), read.bytes.data() + filled, want, &got, nullptr)) {
            return {FileRead::Status::Unreadable, {}};
        }
        if (got == 0) {
            break;
        }
        filled += got;
    }
    read.bytes.resize(filled);
    return read;
}

} // namespace vimlo
