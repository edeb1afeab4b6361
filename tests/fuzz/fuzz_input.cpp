/*
 * Cuts fuzzer text at line feeds and builds a request from the pieces, refusing no input. The
 * fields are views into the caller's text, which must outlive them, while the request holds its
 * own copies.
 */
#include "fuzz_input.h"

#include <string>

namespace vimlo {

std::vector<std::string_view> splitFields(std::string_view text, std::size_t count) {
    std::vector<std::string_view> fields;
    // Adding on the left keeps a count of 0 from wrapping round, as count - 1 would.
    while (fields.size() + 1 < count) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            break;
        }
        fields.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    fields.push_back(text);
    // Pads with empty views: "a" with a count of 3 gives "a", "", "", so callers may index every
    // field they asked for.
    fields.resize(count);
    return fields;
}

HttpRequest readRequestText(std::string_view text) {
    HttpRequest request;
    const std::size_t headEnd = text.find("\n\n");
    if (headEnd != std::string_view::npos) {
        request.body = std::string(text.substr(headEnd + 2));
    }
    const std::vector<std::string_view> head = splitFields(text.substr(0, headEnd), 2);
    const std::size_t space = head[0].find(' ');
    request.method = std::string(head[0].substr(0, space));
    if (space != std::string_view::npos) {
        request.url = std::string(head[0].substr(space + 1));
    }
    std::string_view lines = head[1];
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        const std::string_view line = lines.substr(0, end);
        const std::size_t colon = line.find(": ");
        if (colon == std::string_view::npos) {
            request.headers.push_back({std::string(line), {}});
        } else {
            request.headers.push_back(
                {std::string(line.substr(0, colon)), std::string(line.substr(colon + 2))});
        }
        // On a last line without a line feed, end + 1 would wrap to 0, remove nothing and loop
        // forever.
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    }
    return request;
}

} // namespace vimlo
