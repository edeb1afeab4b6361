/*
 * Turns text from a page into strings for the program's own surfaces. The functions that work by
 * code point first repair the bytes with repairUtf8, because the decoder and the length count here
 * rely on well-formed UTF-8. Hidden code points are then dropped or percent-encoded, and only
 * afterwards is the text measured and cut, so the limits apply to what is really shown. Markup
 * escaping is a separate step that works on single bytes.
 */
#include "conveniences/page_text.h"

#include <cstdint>
#include <vector>

#include "text/utf8.h"

namespace vimlo {
namespace {

constexpr std::string_view ellipsis = "…";

// The code points of well-formed UTF-8, each with its bytes.
struct CodePoint {
    char32_t value;
    std::string_view bytes;
};

// The lead byte alone decides the length, with no check of the bytes that follow, so the input
// must be repaired first. The returned views point into `valid`, which must outlive them.
std::vector<CodePoint> codePoints(std::string_view valid) {
    std::vector<CodePoint> out;
    for (std::size_t at = 0; at < valid.size();) {
        const auto lead = static_cast<std::uint8_t>(valid[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t value = length == 1   ? lead
                         : length == 2 ? lead & 0x1F
                         : length == 3 ? lead & 0x0F
                                       : lead & 0x07;
        // Each following byte adds six bits: E2 80 A6 starts as 0x2, becomes 0x80, then 0x2026.
        for (std::size_t next = 1; next < length; ++next) {
            value = (value << 6) | (static_cast<std::uint8_t>(valid[at + next]) & 0x3F);
        }
        out.push_back({value, valid.substr(at, length)});
        at += length;
    }
    return out;
}

std::string percentEncoded(std::string_view bytes) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        out += '%';
        out += hex[byte >> 4];
        out += hex[byte & 0x0F];
    }
    return out;
}

std::size_t lengthOf(std::string_view valid) {
    std::size_t length = 0;
    for (const char c : valid) {
        // Continuation bytes have the form 10xxxxxx; counting all the others gives one per code
        // point.
        length += (static_cast<std::uint8_t>(c) & 0xC0) != 0x80;
    }
    return length;
}

// Page text without its hidden code points; a line break becomes `lineBreak`.
std::string withoutHidden(std::string_view text, std::string_view lineBreak) {
    const std::string valid = repairUtf8(text);
    std::string out;
    for (const CodePoint& c : codePoints(valid)) {
        // Line breaks and tabs lie in the hidden ranges too, so they must be tested first or they
        // would vanish. A carriage return is simply dropped, which makes CR LF a single break.
        if (c.value == '\n' || c.value == 0x2028 || c.value == 0x2029) {
            out += lineBreak;
        } else if (c.value == '\t') {
            out += ' ';
        } else if (!isHiddenCodePoint(c.value)) {
            out += c.bytes;
        }
    }
    return out;
}

} // namespace

bool isHiddenCodePoint(char32_t c) {
    struct Range {
        char32_t first;
        char32_t last;
    };
    static constexpr Range hidden[] = {
        {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD}, {0x034F, 0x034F},
        {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5}, {0x180B, 0x180F},
        {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x206F}, {0x3164, 0x3164},
        {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFFB},
        {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    for (const Range& range : hidden) {
        if (c >= range.first && c <= range.last) {
            return true;
        }
    }
    return false;
}

// Unlike withoutHidden, this drops line breaks and tabs without putting anything in their place.
std::string withoutHiddenCodePoints(std::string_view text) {
    const std::string valid = repairUtf8(text);
    std::string out;
    for (const CodePoint& c : codePoints(valid)) {
        if (!isHiddenCodePoint(c.value)) {
            out += c.bytes;
        }
    }
    return out;
}

std::string shownLink(std::string_view link, std::size_t maxLength) {
    const std::string valid = repairUtf8(link);
    // What is shown for each code point: itself, or its escape, which is never split.
    std::vector<std::string> units;
    std::size_t length = 0;
    for (const CodePoint& c : codePoints(valid)) {
        units.push_back(isHiddenCodePoint(c.value) ? percentEncoded(c.bytes)
                                                   : std::string(c.bytes));
        // An escape counts at its shown length: U+202E is three bytes and so takes nine
        // characters.
        length += lengthOf(units.back());
    }
    std::string out;
    if (length <= maxLength) {
        for (const std::string& unit : units) {
            out += unit;
        }
        return out;
    }
    // One place is kept for the ellipsis, and the start gets the odd one: a limit of 10 leaves 9,
    // up to 5 for the head and 4 for the tail. With a limit of 0, a link that is not empty still
    // gives the ellipsis alone.
    const std::size_t room = maxLength > 0 ? maxLength - 1 : 0;
    const std::size_t headRoom = (room + 1) / 2;
    std::size_t head = 0;
    std::size_t headLength = 0;
    while (head < units.size() && headLength + lengthOf(units[head]) <= headRoom) {
        headLength += lengthOf(units[head++]);
    }
    std::size_t tail = units.size();
    std::size_t tailLength = 0;
    // The tail may also use room the head left over because its next escape did not fit. Stopping
    // at `head` keeps a unit from being shown twice.
    while (tail > head && headLength + tailLength + lengthOf(units[tail - 1]) <= room) {
        tailLength += lengthOf(units[--tail]);
    }
    for (std::size_t at = 0; at < head; ++at) {
        out += units[at];
    }
    out += ellipsis;
    for (std::size_t at = tail; at < units.size(); ++at) {
        out += units[at];
    }
    return out;
}

std::string cutText(std::string_view text, std::size_t maxLength) {
    const std::string valid = repairUtf8(text);
    if (lengthOf(valid) <= maxLength) {
        return valid;
    }
    std::string out;
    std::size_t kept = 0;
    for (const CodePoint& c : codePoints(valid)) {
        // Stops one short of the limit to leave room for the ellipsis: a limit of 5 keeps 4 code
        // points. A limit of 0 gives an empty string.
        if (kept + 1 >= maxLength) {
            break;
        }
        out += c.bytes;
        ++kept;
    }
    if (maxLength > 0) {
        out += ellipsis;
    }
    return out;
}

std::string notificationTitle(std::string_view site, std::string_view title) {
    std::string shown = cutText(withoutHidden(title, " "), notificationTitleLength);
    if (!site.empty()) {
        // The site is added after the title is cut, so a long title cannot push it out; the result
        // can therefore be longer than notificationTitleLength.
        shown = shownLink(site, notificationSiteLength) + ": " + shown;
    }
    return shown;
}

std::string notificationBody(std::string_view body) {
    return cutText(withoutHidden(body, "\n"), notificationBodyLength);
}

// A single pass over the input, so the '&' of an entity just written is not escaped again.
std::string escapedMarkup(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace vimlo
