/*
 * Creates a folder and its missing parents through GLib, turning errno into the failure's text.
 */
#include "platform/create_folder.h"

#include <glib.h>

#include <cerrno>
#include <cstring>

namespace vimlo {

Result<void> createFolder(const std::string& utf8Path) {
    if (g_mkdir_with_parents(utf8Path.c_str(), 0700) != 0) {
        return Failure{std::strerror(errno)};
    }
    return succeeded();
}

} // namespace vimlo
