/*
 * Makes a folder, or accepts an existing one, then opens it and judges owner and mode through that
 * one descriptor.
 */
#include "platform/posix/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vimlo {

Result<void> makePrivateFolder(const std::string& path) {
    // An existing entry is no error yet; the checks below decide whether it will do.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return Failure{path + ": " + std::strerror(errno)};
    }
    // Opened without following a link, then checked through the descriptor: what is checked
    // is what is there.
    const int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        const bool notAFolder = errno == ELOOP || errno == ENOTDIR;
        return Failure{
            path + ": " +
            (notAFolder ? "not a folder (a symbolic link or a file)" : std::strerror(errno))};
    }
    struct stat info;
    std::string problem;
    if (fstat(folder, &info) != 0) {
        problem = std::strerror(errno);
    } else if (info.st_uid != geteuid()) {
        // Compared before the mode, so only a folder of the user's own is ever changed.
        problem = "another user's folder";
    } else if ((info.st_mode & 07777) != 0700 && fchmod(folder, 0700) != 0) {
        problem = std::strerror(errno);
    }
    // The error text is already in `problem`, since close may change errno.
    close(folder);
    if (!problem.empty()) {
        return Failure{path + ": " + problem};
    }
    return succeeded();
}

} // namespace vimlo
