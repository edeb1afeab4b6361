#include "content/mime_sniff.h"

#include "text/ascii.h"

namespace vimlo {
namespace {

using namespace std::string_view_literals;

enum class Form {
    Leading,             // at byte 0, byte for byte
    HtmlTag,             // after leading whitespace, ASCII case-insensitive, then a space or ">"
    TextAfterWhitespace, // after leading whitespace, byte for byte
};

struct Signature {
    std::string_view pattern;
    std::string_view type;
    Form form = Form::Leading;
    std::string_view mask = {}; // per byte: 'x' compared, '.' any; empty: every byte compared
};

// Binary formats come first so that their bytes are never taken for text; the HTML tag
// patterns follow in the HTML sniffing order, and text formats come last. The table is
// written by hand: no packaged sniffing library follows these rules or builds for Windows.
// Signatures made of a few ASCII letters only (BMP's "BM") are left out: they would take
// ordinary text files for binary ones.
constexpr Signature signatures[] = {
    // Images
    {"\x89PNG\r\n\x1A\n", "image/png"},
    {"\xFF\xD8\xFF", "image/jpeg"},
    {"GIF87a", "image/gif"},
    {"GIF89a", "image/gif"},
    {"RIFF....WEBPVP", "image/webp", Form::Leading, "xxxx....xxxxxx"},
    {"\0\0\x01\0"sv, "image/vnd.microsoft.icon"},
    {"....ftypavif", "image/avif", Form::Leading, "....xxxxxxxx"},
    // Audio and video
    {"ID3", "audio/mpeg"},
    {"OggS\0"sv, "application/ogg"},
    {"RIFF....WAVE", "audio/wav", Form::Leading, "xxxx....xxxx"},
    {"RIFF....AVI ", "video/avi", Form::Leading, "xxxx....xxxx"},
    {"FORM....AIFF", "audio/aiff", Form::Leading, "xxxx....xxxx"},
    {"MThd\0\0\0\x06"sv, "audio/midi"},
    {"fLaC", "audio/flac"},
    {"\x1A\x45\xDF\xA3", "video/webm"},
    {"....ftyp", "video/mp4", Form::Leading, "....xxxx"},
    // Fonts
    {"wOFF", "font/woff"},
    {"wOF2", "font/woff2"},
    {"OTTO", "font/otf"},
    {"\0\x01\0\0"sv, "font/ttf"},
    {"ttcf", "font/collection"},
    // Archives and documents
    {"PK\x03\x04", "application/zip"},
    {"\x1F\x8B\x08", "application/gzip"},
    {"BZh", "application/x-bzip2"},
    {"\xFD"
     "7zXZ\0"sv,
     "application/x-xz"},
    {"7z\xBC\xAF\x27\x1C", "application/x-7z-compressed"},
    {"Rar!\x1A\x07", "application/vnd.rar"},
    {"\x28\xB5\x2F\xFD", "application/zstd"},
    {"%PDF-", "application/pdf"},
    {"%!PS-Adobe-", "application/postscript"},
    {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "application/x-ole-storage"},
    // Executables
    {"MZ", "application/vnd.microsoft.portable-executable"},
    {"\x7F"
     "ELF",
     "application/x-elf"},
    {"\xFE\xED\xFA\xCE", "application/x-mach-binary"},
    {"\xFE\xED\xFA\xCF", "application/x-mach-binary"},
    {"\xCE\xFA\xED\xFE", "application/x-mach-binary"},
    {"\xCF\xFA\xED\xFE", "application/x-mach-binary"},
    {"\0asm"sv, "application/wasm"},
    // HTML
    {"<!DOCTYPE HTML", "text/html", Form::HtmlTag},
    {"<HTML", "text/html", Form::HtmlTag},
    {"<HEAD", "text/html", Form::HtmlTag},
    {"<SCRIPT", "text/html", Form::HtmlTag},
    {"<IFRAME", "text/html", Form::HtmlTag},
    {"<H1", "text/html", Form::HtmlTag},
    {"<DIV", "text/html", Form::HtmlTag},
    {"<FONT", "text/html", Form::HtmlTag},
    {"<TABLE", "text/html", Form::HtmlTag},
    {"<A", "text/html", Form::HtmlTag},
    {"<STYLE", "text/html", Form::HtmlTag},
    {"<TITLE", "text/html", Form::HtmlTag},
    {"<B", "text/html", Form::HtmlTag},
    {"<BODY", "text/html", Form::HtmlTag},
    {"<BR", "text/html", Form::HtmlTag},
    {"<P", "text/html", Form::HtmlTag},
    {"<!--", "text/html", Form::HtmlTag},
    // Text
    {"<?xml", "text/xml", Form::TextAfterWhitespace},
    {"#!", "text/x-shellscript"},
    {"\xFE\xFF", "text/plain"},
    {"\xFF\xFE", "text/plain"},
    {"\xEF\xBB\xBF", "text/plain"},
};

constexpr bool isSniffWhitespace(char c) {
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

bool matches(std::string_view body, const Signature& signature) {
    std::size_t at = 0;
    if (signature.form != Form::Leading) {
        while (at < body.size() && isSniffWhitespace(body[at])) {
            ++at;
        }
    }
    const std::string_view pattern = signature.pattern;
    if (body.size() - at < pattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (!signature.mask.empty() && signature.mask[i] == '.') {
            continue;
        }
        const char byte = body[at + i];
        const bool same = signature.form == Form::HtmlTag
                              ? toAsciiLower(byte) == toAsciiLower(pattern[i])
                              : byte == pattern[i];
        if (!same) {
            return false;
        }
    }
    if (signature.form != Form::HtmlTag) {
        return true;
    }
    const std::size_t end = at + pattern.size();
    return end < body.size() && (body[end] == ' ' || body[end] == '>');
}

} // namespace

std::optional<std::string_view> sniffMimeType(std::string_view body) {
    for (const Signature& signature : signatures) {
        if (matches(body, signature)) {
            return signature.type;
        }
    }
    return std::nullopt;
}

} // namespace vimlo
