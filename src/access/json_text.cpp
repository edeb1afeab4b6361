#include "access/json_text.h"

#include <algorithm>

#include "text/utf8.h"

namespace vimlo {
namespace {

// Deepest nesting of arrays and objects, brackets inside strings not counted. It reads
// any text; whether the text is JSON is the parser's business.
std::size_t nestingDepth(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

} // namespace

Result<nlohmann::json> readJson(std::string_view text) {
    if (nestingDepth(text) > maxJsonDepth) {
        return Failure{"JSON nested deeper than " + std::to_string(maxJsonDepth) + " levels"};
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        // Syntax errors, and numbers too large for a double (out_of_range.406). The
        // message quotes the text it stopped at, which may hold bytes that are not UTF-8.
        return Failure{repairUtf8(error.what())};
    }
}

std::string writeJson(const nlohmann::json& value, bool asciiOnly) {
    return value.dump(-1, ' ', asciiOnly, nlohmann::json::error_handler_t::replace);
}

} // namespace vimlo
