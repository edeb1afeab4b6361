/*
 * Checks a media type from front to back in one pass and returns its lower-cased essence. The
 * Reader holds a view and a position; its steps move past what they accept and stay put when the
 * first character does not fit, so one form can be tried after another at the same spot.
 * Parameters are checked for their form and then discarded, but one malformed parameter fails the
 * whole text.
 */
#include "access/media_type.h"

#include "text/ascii.h"

namespace vimlo {
namespace {

bool isTokenCharacter(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    // The slash, semicolon, equals sign, quote and blanks are not in this set, which is what makes
    // token() stop at them.
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isWhitespace(char c) {
    return c == ' ' || c == '\t';
}

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool atEnd() const { return at_ == text_.size(); }

    void skipWhitespace() {
        while (!atEnd() && isWhitespace(text_[at_])) {
            ++at_;
        }
    }

    bool peek(char c) const { return !atEnd() && text_[at_] == c; }

    bool take(char c) {
        if (peek(c)) {
            ++at_;
            return true;
        }
        return false;
    }

    // May be empty, with the position unmoved; callers test for that where a token is required.
    std::string_view token() {
        const std::size_t start = at_;
        while (!atEnd() && isTokenCharacter(text_[at_])) {
            ++at_;
        }
        return text_.substr(start, at_ - start);
    }

    // A quoted-string with backslash escapes; false when it is not closed.
    bool quotedString() {
        if (!take('"')) {
            return false;
        }
        while (!atEnd()) {
            const char c = text_[at_++];
            if (c == '"') {
                return true;
            }
            // Steps over the escaped character, so an escaped quote does not end the string. A
            // backslash as the last byte leaves the string unclosed.
            if (c == '\\' && !atEnd()) {
                ++at_;
            }
        }
        return false;
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

std::optional<std::string> mediaTypeEssence(std::string_view text) {
    Reader reader(text);
    reader.skipWhitespace();
    const std::string_view type = reader.token();
    if (type.empty() || !reader.take('/')) {
        return std::nullopt;
    }
    const std::string_view subtype = reader.token();
    if (subtype.empty()) {
        return std::nullopt;
    }
    reader.skipWhitespace();
    // For "text/html; charset=utf-8 ;" the first round reads the parameter and the blank after it,
    // the second finds the end after the semicolon, and the result is "text/html".
    while (reader.take(';')) {
        reader.skipWhitespace();
        // An empty parameter ("type/subtype;") is allowed, as in current HTTP.
        if (reader.atEnd() || reader.peek(';')) {
            continue;
        }
        if (reader.token().empty() || !reader.take('=')) {
            return std::nullopt;
        }
        // An empty token has consumed nothing, so the quoted form is tried at the same place; "a="
        // with nothing behind it fails both.
        if (reader.token().empty() && !reader.quotedString()) {
            return std::nullopt;
        }
        reader.skipWhitespace();
    }
    // Catches leftovers that no semicolon introduces, as in "text/html x".
    if (!reader.atEnd()) {
        return std::nullopt;
    }
    return toAsciiLower(std::string(type) + "/" + std::string(subtype));
}

} // namespace vimlo
