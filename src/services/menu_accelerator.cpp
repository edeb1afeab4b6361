/*
 * Parses shortcut text such as "Ctrl+Shift+A" into modifier flags and a key name, and turns the
 * parsed form back into a label. The text is split at the plus signs; the last part is the key and
 * the parts before it must be modifiers. Letter case does not matter in the input, and text that
 * does not fit gives nullopt instead of a partial result.
 */
#include "services/menu_accelerator.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace vimlo {
namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative char values.
std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Spelled key names (lower case) and their keysym names.
constexpr std::pair<std::string_view, std::string_view> namedKeys[] = {
    {"space", "space"},
    {"tab", "Tab"},
    {"enter", "Return"},
    {"return", "Return"},
    {"escape", "Escape"},
    {"esc", "Escape"},
    {"backspace", "BackSpace"},
    {"delete", "Delete"},
    {"del", "Delete"},
    {"insert", "Insert"},
    {"home", "Home"},
    {"end", "End"},
    {"pageup", "Page_Up"},
    {"pagedown", "Page_Down"},
    {"up", "Up"},
    {"down", "Down"},
    {"left", "Left"},
    {"right", "Right"},
    {"arrowup", "Up"},
    {"arrowdown", "Down"},
    {"arrowleft", "Left"},
    {"arrowright", "Right"},
    {"plus", "plus"},
    {"minus", "minus"},
    {"comma", "comma"},
    {"period", "period"},
    {"slash", "slash"},
    {"backslash", "backslash"},
    {"semicolon", "semicolon"},
    {"quote", "apostrophe"},
    {"equal", "equal"},
    {"backquote", "grave"},
    {"bracketleft", "bracketleft"},
    {"bracketright", "bracketright"},
    {"printscreen", "Print"},
    {"numlock", "Num_Lock"},
    {"capslock", "Caps_Lock"},
};

// Single characters that stand for themselves in a shortcut.
constexpr std::pair<char, std::string_view> punctuation[] = {
    {'-', "minus"}, {'=', "equal"},       {',', "comma"},        {'.', "period"},
    {'/', "slash"}, {'\\', "backslash"},  {';', "semicolon"},    {'\'', "apostrophe"},
    {'`', "grave"}, {'[', "bracketleft"}, {']', "bracketright"}, {'+', "plus"},
};

// Single characters are settled first, then function keys, then the "KeyA" and "Digit5" spellings,
// and last the table of names. Empty text matches none of them and gives nullopt.
std::optional<std::string> keyName(std::string_view text) {
    if (text.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(text[0]);
        if (std::isalnum(c)) {
            // "A" and "a" both give "a", so a capital letter does not imply Shift.
            return std::string(1, char(std::tolower(c)));
        }
        for (const auto& [symbol, name] : punctuation) {
            if (symbol == text[0]) {
                return std::string(name);
            }
        }
        return std::nullopt;
    }
    const std::string name = lower(text);
    // The length limit leaves at most two digits for std::stoi, so it cannot overflow. "F5" and
    // "f05" both give "F5", while "F0" and "F25" are rejected by the range check.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' &&
        std::all_of(name.begin() + 1, name.end(),
                    [](unsigned char c) { return std::isdigit(c); })) {
        const int number = std::stoi(name.substr(1));
        if (number >= 1 && number <= 24) {
            return "F" + std::to_string(number);
        }
        return std::nullopt;
    }
    // The length is tested first, which makes reading index 3 valid: "KeyA" is lowered to "keya"
    // and gives "a".
    if (name.size() == 4 && name.starts_with("key") && std::isalpha((unsigned char)name[3])) {
        return name.substr(3);
    }
    if (name.size() == 6 && name.starts_with("digit") && std::isdigit((unsigned char)name[5])) {
        return name.substr(5);
    }
    for (const auto& [spelled, keysym] : namedKeys) {
        if (spelled == name) {
            return std::string(keysym);
        }
    }
    return std::nullopt;
}

// The text split at "+", where a "+" right after another "+" (or at the start) is the
// plus key itself, as in "Ctrl++".
std::vector<std::string_view> splitParts(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // In "Ctrl++" the plus at index 4 ends "Ctrl" and moves start to 5; the plus at index 5
        // equals start, so it is kept and becomes the last part.
        if (text[at] == '+' && at > start) {
            parts.push_back(text.substr(start, at - start));
            start = at + 1;
        }
    }
    // This push also runs for empty text, so the result has at least one part and parseAccelerator
    // may call back() on it. "Ctrl+" ends with an empty part, which keyName rejects.
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace

std::optional<Accelerator> parseAccelerator(std::string_view text) {
    const std::vector<std::string_view> parts = splitParts(text);
    Accelerator accelerator;
    for (std::size_t index = 0; index + 1 < parts.size(); ++index) {
        const std::string modifier = lower(parts[index]);
        bool* flag = nullptr;
        // The combined spellings such as "CmdOrCtrl" mean Control here, while a plain "Cmd" sets
        // the super flag.
        if (modifier == "ctrl" || modifier == "control" || modifier == "cmdorctrl" ||
            modifier == "commandorcontrol" || modifier == "cmdorcontrol" ||
            modifier == "commandorctrl") {
            flag = &accelerator.control;
        } else if (modifier == "alt" || modifier == "option") {
            flag = &accelerator.alt;
        } else if (modifier == "shift") {
            flag = &accelerator.shift;
        } else if (modifier == "super" || modifier == "cmd" || modifier == "command" ||
                   modifier == "meta") {
            flag = &accelerator.super;
        }
        // A null flag means an unknown modifier, and a flag already set means a repeated one:
        // "Ctrl+Control+A" fails at its second part because both names lead to the same flag.
        if (!flag || *flag) {
            return std::nullopt;
        }
        *flag = true;
    }
    const auto key = keyName(parts.back());
    if (!key) {
        return std::nullopt;
    }
    accelerator.key = *key;
    return accelerator;
}

// Modifiers come out in a fixed order whatever order was typed, so "shift+ctrl+a" is shown as
// "Ctrl+Shift+A".
std::string acceleratorLabel(const Accelerator& accelerator) {
    std::string label;
    if (accelerator.control) {
        label += "Ctrl+";
    }
    if (accelerator.alt) {
        label += "Alt+";
    }
    if (accelerator.shift) {
        label += "Shift+";
    }
    if (accelerator.super) {
        label += "Super+";
    }
    std::string key = accelerator.key;
    // One-character keys are stored in lower case and raised for display; longer names such as
    // "Page_Up" appear as stored.
    if (key.size() == 1) {
        key[0] = char(std::toupper(static_cast<unsigned char>(key[0])));
    }
    return label + key;
}

} // namespace vimlo
