/*
 * Fixes the path style at POSIX for builds that use this implementation.
 */
#include "platform/path_style.h"

namespace vimlo {

PathStyle systemPathStyle() {
    return PathStyle::Posix;
}

} // namespace vimlo
