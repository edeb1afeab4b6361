#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vimlo {

// Text a page chose, made safe for the program's own surfaces: whatever it holds, it shows
// as what it is. Every function takes any bytes (ill-formed UTF-8 is shown as U+FFFD) and
// counts lengths in code points.

// A code point that steers or hides text without showing itself: controls, bidirectional
// controls and marks, zero-width and other invisible format characters.
bool isHiddenCodePoint(char32_t c);

// The text without its hidden code points.
std::string withoutHiddenCodePoints(std::string_view text);

// A link as one line of a question: every hidden code point shown as its percent-encoded
// UTF-8 bytes ("%E2%80%AE"), and a link longer than `maxLength` shortened in its middle
// ("mailto:a…b.example"), never inside such an escape, so that its start (the scheme) and
// its end both stay in sight.
std::string shownLink(std::string_view link, std::size_t maxLength);

// Plain text cut to `maxLength`, with "…" at its end when it was longer.
std::string cutText(std::string_view text, std::size_t maxLength);

// A notification's title and body as the page gave them, as plain text: hidden code points
// removed (the body keeps its line breaks, the title's become spaces) and cut to a length a
// notification shows. The title starts with the site that shows it ("service.example: New
// message"), so that no page passes its notification off as the system's; `site` is empty
// for none.
inline constexpr std::size_t notificationTitleLength = 100;
inline constexpr std::size_t notificationBodyLength = 500;
inline constexpr std::size_t notificationSiteLength = 40;
std::string notificationTitle(std::string_view site, std::string_view title);
std::string notificationBody(std::string_view body);

// How much of a page's alert, confirm or prompt text its dialog shows: what one can read,
// so that no page makes a dialog without end.
inline constexpr std::size_t pageDialogTextLength = 3000;

// Plain text as markup that reads as the same text: & < > " ' as entities.
std::string escapedMarkup(std::string_view text);

} // namespace vimlo
