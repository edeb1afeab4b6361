/*
 * Rebuilds a path segment by segment, so that different spellings of one path meet at the same
 * store key.
 */
#include "content/content_key.h"

namespace vimlo {

std::string contentKey(std::string_view path) {
    std::string key;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = path.find_first_of("/\\", start);
        const std::size_t stop = end == std::string_view::npos ? path.size() : end;
        const std::string_view segment = path.substr(start, stop - start);
        // "a//b/./c\" becomes "/a/b/c".
        if (!segment.empty() && segment != ".") {
            key.append("/").append(segment);
        }
        start = stop + 1;
    }
    return key.empty() ? "/" : key;
}

} // namespace vimlo
