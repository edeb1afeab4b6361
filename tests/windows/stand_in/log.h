#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace vimlo::stand_in {

// Everything the stand-in sees goes to the file named by VIMLO_STAND_IN_LOG, one line each.
void record(const std::string& line);

// Writes `bytes` to the log's path with `suffix` appended, for bodies too long for a line.
void recordFile(std::string_view suffix, const std::string& bytes);

std::wstring environmentValue(const wchar_t* name);
std::string utf8(std::wstring_view text);
std::wstring wide(std::string_view text);

// A host string for the log: "<null>" for none, control characters escaped so that one
// call stays one line.
std::string shown(const wchar_t* text);
std::string escaped(std::string_view text);

// A copy the host frees with CoTaskMemFree.
wchar_t* taskMemoryCopy(std::wstring_view text);

} // namespace vimlo::stand_in
