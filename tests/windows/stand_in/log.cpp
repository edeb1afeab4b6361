/*
 * Writes the log and converts the text that goes into it. Host strings pass through shown, which
 * turns them into UTF-8 and escapes them, before record appends them as a line.
 */
#include "log.h"

#include <objbase.h>

#include <cstdio>

namespace vimlo::stand_in {

std::wstring environmentValue(const wchar_t* name) {
    // Asked without a buffer, the call returns the size with the terminator; the second call
    // returns the length without it, so resize drops it. "abc" gives 4, then 3.
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) {
        return L"<unset>";
    }
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

std::string utf8(std::wstring_view text) {
    // The length is passed explicitly, so no terminator is counted or written.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::wstring wide(std::string_view text) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and taken for control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            char code[8];
            std::snprintf(code, sizeof(code), "\\x%02x", byte);
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

std::string shown(const wchar_t* text) {
    return text == nullptr ? "<null>" : escaped(utf8(text));
}

void record(const std::string& line) {
    const std::wstring path = environmentValue(L"VIMLO_STAND_IN_LOG");
    // Binary mode keeps a line feed single. Closing after each line keeps it even if the process
    // dies; with the variable unset, "<unset>" is no valid file name and the line is dropped.
    if (FILE* log = _wfopen(path.c_str(), L"ab")) {
        std::fprintf(log, "%s\n", line.c_str());
        std::fclose(log);
    }
}

void recordFile(std::string_view suffix, const std::string& bytes) {
    const std::wstring path = environmentValue(L"VIMLO_STAND_IN_LOG") + wide(suffix);
    if (FILE* file = _wfopen(path.c_str(), L"wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

wchar_t* taskMemoryCopy(std::wstring_view text) {
    // One extra character for the terminator: 13 characters take 28 bytes.
    auto* copy = static_cast<wchar_t*>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    if (copy != nullptr) {
        text.copy(copy, text.size());
        copy[text.size()] = L'\0';
    }
    return copy;
}

} // namespace vimlo::stand_in
