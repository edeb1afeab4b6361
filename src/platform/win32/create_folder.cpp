/*
 * Creates a folder together with its missing parents and turns the error code into a Failure; a
 * folder that already exists counts as success.
 */
#include "platform/create_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/win32/wide_text.h"

namespace vimlo {

Result<void> createFolder(const std::string& utf8Path) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(widen(utf8Path)), error);
    if (error) {
        return Failure{error.message()};
    }
    return succeeded();
}

} // namespace vimlo
