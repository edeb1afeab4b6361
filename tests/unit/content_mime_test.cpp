/*
 * Pins down two independent ways to find a content type: mimeTypeForExtension looks only at the
 * path, sniffMimeType only at the body. The first falls back to text/html when it does not know
 * the extension, while the second returns nullopt, so its caller can tell an unrecognised body
 * from a recognised one. Each table row pairs one input with the exact answer, and a loop per
 * table compares them.
 */
#include <gtest/gtest.h>

#include "content/mime_sniff.h"
#include "content/mime_type.h"

namespace vimlo {
namespace {

using namespace std::string_view_literals;

TEST(MimeTypeForExtension, UsesTheTextAfterTheLastDotOrTheWholePath) {
    // The fallback for an unknown or empty extension is text/html, not an empty string or a
    // generic binary type. archive.tar.gz lands there because gz has no type of its own here,
    // although sniffing a gzip body gives application/gzip.
    const std::pair<const char*, const char*> cases[] = {
        {"x.bin", "application/octet-stream"},
        {"style.css", "text/css"},
        {"a.less", "text/css"},
        {"a.sass", "text/css"},
        {"a.styl", "text/css"},
        {"t.csv", "text/csv"},
        {"index.html", "text/html"},
        {"favicon.ico", "image/vnd.microsoft.icon"},
        {"app.js", "text/javascript"},
        {"m.mjs", "text/javascript"},
        {"d.json", "application/json"},
        {"d.jsonld", "application/ld+json"},
        {"v.mp4", "video/mp4"},
        {"r.rtf", "application/rtf"},
        {"logo.svg", "image/svg+xml"},
        {"notes.txt", "text/plain"},
        {"archive.tar.gz", "text/html"}, // only the last extension counts
        {"docs/app.min.js", "text/javascript"},
        {"index", "text/html"},       // no extension: unknown
        {"json", "application/json"}, // no "." at all: compared whole
        {"v1.2/readme", "text/html"}, // the "extension" is "2/readme"
        {"", "text/html"},
    };
    for (const auto& [path, type] : cases) {
        EXPECT_EQ(mimeTypeForExtension(path), type) << path;
    }
}

TEST(SniffMimeType, HtmlTagPatterns) {
    // Tag names match in any mix of cases, but the byte after the name decides too. Without that
    // check <pre> would pass as <p> and <abbr> as <a> or <b>. The comment opener follows the same
    // rule: "<!-- note -->" has a space after the dashes and matches, "<!--note-->" does not.
    const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
        {"<!doctype html>", "text/html"},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", "text/html"},
        {"<!DoCtYpE hTmL>", "text/html"},
        {"<html>", "text/html"},
        {"<HEAD>", "text/html"},
        {"<script src=a.js>", "text/html"},
        {"<iframe ", "text/html"},
        {"<h1>", "text/html"},
        {"<div class=x>", "text/html"},
        {"<font>", "text/html"},
        {"<table>", "text/html"},
        {"<a href=x>", "text/html"},
        {"<style>", "text/html"},
        {"<title>", "text/html"},
        {"<b>", "text/html"},
        {"<body>", "text/html"},
        {"<br>", "text/html"},
        {"<p>", "text/html"},
        {"<!-- note -->", "text/html"},
        // leading whitespace: tab, line feed, form feed, carriage return and space only
        {" \t\n\f\r<html>", "text/html"},
        {"\v<html>", std::nullopt},
        {"x<html>", std::nullopt},
        // the tag must end in a space or ">"
        {"<html", std::nullopt},
        {"<html\n>", std::nullopt},
        {"<html/>", std::nullopt},
        {"<pre>", std::nullopt},
        {"<abbr>", std::nullopt},
        {"<h2>", std::nullopt},
        {"<!doctype htm>", std::nullopt},
        {"<!--note-->", std::nullopt},
    };
    // Comparing optionals catches both kinds of error: a tag that was missed, and a type returned
    // where nullopt is expected.
    for (const auto& [body, type] : cases) {
        EXPECT_EQ(sniffMimeType(body), type) << body;
    }
}

// The table also fixes how the rules interact. A byte order mark makes the body text/plain even
// when an HTML doctype follows it. XML may come after whitespace, as HTML may, but PDF and shebang
// may not. "BMW and other cars" shows that the letters BM alone are not taken for a bitmap.
TEST(SniffMimeType, BinaryAndTextSignatures) {
    // The sv suffix is needed where the bytes hold a NUL: a view built from a plain char pointer
    // ends at the first NUL, which would leave nothing of the icon signature. Some literals are
    // split, as before "ftypavif", because a hex escape swallows every hex digit after it, and f
    // is one. Container formats need their later bytes as well: after RIFF and four size bytes,
    // WEBP, WAVE or AVI at offset 8 decides the type.
    const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
        {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR"sv, "image/png"},
        {"\xFF\xD8\xFF\xE0\0\x10JFIF"sv, "image/jpeg"},
        {"GIF89a\x01\0"sv, "image/gif"},
        {"GIF87a", "image/gif"},
        {"RIFF\x24\0\0\0WEBPVP8 "sv, "image/webp"},
        {"\0\0\x01\0\x01\0"sv, "image/vnd.microsoft.icon"},
        {"\0\0\0\x1C"
         "ftypavif"sv,
         "image/avif"},
        {"\0\0\0\x18"
         "ftypisom"sv,
         "video/mp4"},
        {"ID3\x04\0"sv, "audio/mpeg"},
        {"OggS\0\x02"sv, "application/ogg"},
        {"RIFF\x24\0\0\0WAVEfmt "sv, "audio/wav"},
        {"RIFF\x24\0\0\0AVI LIST"sv, "video/avi"},
        {"FORM\0\0\0\x10"
         "AIFF"sv,
         "audio/aiff"},
        {"MThd\0\0\0\x06\0\x01"sv, "audio/midi"},
        {"fLaC\0"sv, "audio/flac"},
        {"\x1A\x45\xDF\xA3\x9F"sv, "video/webm"},
        {"wOFF\0\x01"sv, "font/woff"},
        {"wOF2\0\x01"sv, "font/woff2"},
        {"OTTO\0\x0A"sv, "font/otf"},
        {"\0\x01\0\0\0\x0A"sv, "font/ttf"},
        {"ttcf\0\x01"sv, "font/collection"},
        {"PK\x03\x04\x14\0"sv, "application/zip"},
        {"\x1F\x8B\x08\0"sv, "application/gzip"},
        {"BZh91AY", "application/x-bzip2"},
        {"\xFD"
         "7zXZ\0\0"sv,
         "application/x-xz"},
        {"7z\xBC\xAF\x27\x1C\0\x04"sv, "application/x-7z-compressed"},
        {"Rar!\x1A\x07\x01\0"sv, "application/vnd.rar"},
        {"\x28\xB5\x2F\xFD\x24"sv, "application/zstd"},
        {"%PDF-1.7\n", "application/pdf"},
        {"%!PS-Adobe-3.0\n", "application/postscript"},
        {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0"sv, "application/x-ole-storage"},
        {"MZ\x90\0"sv, "application/vnd.microsoft.portable-executable"},
        {"\x7F"
         "ELF\x02\x01"sv,
         "application/x-elf"},
        {"\xCF\xFA\xED\xFE\x07"sv, "application/x-mach-binary"},
        {"\0asm\x01\0\0\0"sv, "application/wasm"},
        {"<?xml version=\"1.0\"?>", "text/xml"},
        {"\r\n <?xml version=\"1.0\"?>", "text/xml"},
        {"<?XML version=\"1.0\"?>", std::nullopt}, // XML is matched exactly
        {"#!/bin/sh\n", "text/x-shellscript"},
        {" #!/bin/sh\n", std::nullopt}, // a shebang only counts at the very start
        {"\xEF\xBB\xBF<!doctype html>", "text/plain"},
        {"\xFE\xFF\0<"sv, "text/plain"},
        {"\xFF\xFE<\0"sv, "text/plain"},
        // signatures must be whole and at the start
        {"RIFF\x24\0\0\0"sv, std::nullopt},
        {"\x89PNG", std::nullopt},
        {" %PDF-1.7", std::nullopt},
        {"", std::nullopt},
        {"plain words", std::nullopt},
        {"BMW and other cars", std::nullopt},
        {"body { color: red; }", std::nullopt},
    };
    for (const auto& [body, type] : cases) {
        // PrintToString on a std::string escapes the unprintable bytes, so a failing binary row
        // can be read in the log; streaming the view itself would write raw NULs and control
        // bytes.
        EXPECT_EQ(sniffMimeType(body), type) << testing::PrintToString(std::string(body));
    }
}

} // namespace
} // namespace vimlo
