/*
 * Parses a version text by cutting it down from its end: the build part goes first, then the
 * pre-release, and the rest must be three numbers. validIdentifiers checks the two tagged parts
 * and parseNumber the numbers, and the first failure gives no version at all.
 */
#include "config/semantic_version.h"

#include <algorithm>
#include <charconv>

namespace vimlo {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isIdentifierChar(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), isDigit);
}

// "0" passes, while "", "01" and "+1" do not. A number too large for 64 bits makes from_chars
// report an error, so it is refused and never wraps round.
std::optional<std::uint64_t> parseNumber(std::string_view text) {
    if (text.empty() || !allDigits(text) || (text.size() > 1 && text.front() == '0')) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Dot-separated identifiers, none empty; numeric ones in a pre-release have no leading zero.
bool validIdentifiers(std::string_view text, bool numericMustBeCanonical) {
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part = text.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // A leading, trailing or doubled dot shows up here as an empty part, as does an empty
        // text, so "1.0.0-" and "1.0.0+" are refused.
        if (part.empty() || !std::all_of(part.begin(), part.end(), isIdentifierChar)) {
            return false;
        }
        // "rc.01" fails, but "rc.0" and "rc.01a" pass, since the rule is for parts made of digits
        // only.
        if (numericMustBeCanonical && allDigits(part) && part.size() > 1 && part.front() == '0') {
            return false;
        }
        if (dot == std::string_view::npos) {
            return true;
        }
        start = dot + 1;
    }
}

} // namespace

std::optional<SemanticVersion> parseSemanticVersion(std::string_view text) {
    SemanticVersion version;
    // The build part must go before the search for "-", because it may hold one itself:
    // "1.0.0+a-b" has the build "a-b" and no pre-release.
    if (const std::size_t plus = text.find('+'); plus != std::string_view::npos) {
        version.build = std::string(text.substr(plus + 1));
        if (!validIdentifiers(version.build, false)) {
            return std::nullopt;
        }
        text = text.substr(0, plus);
    }
    // Only the first "-" separates, so "1.0.0-a-b" has the pre-release "a-b".
    if (const std::size_t dash = text.find('-'); dash != std::string_view::npos) {
        version.preRelease = std::string(text.substr(dash + 1));
        if (!validIdentifiers(version.preRelease, true)) {
            return std::nullopt;
        }
        text = text.substr(0, dash);
    }
    const std::size_t firstDot = text.find('.');
    const std::size_t secondDot =
        firstDot == std::string_view::npos ? firstDot : text.find('.', firstDot + 1);
    if (secondDot == std::string_view::npos) {
        return std::nullopt;
    }
    const auto major = parseNumber(text.substr(0, firstDot));
    const auto minor = parseNumber(text.substr(firstDot + 1, secondDot - firstDot - 1));
    const auto patch = parseNumber(text.substr(secondDot + 1));
    if (!major || !minor || !patch) {
        return std::nullopt;
    }
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

} // namespace vimlo
