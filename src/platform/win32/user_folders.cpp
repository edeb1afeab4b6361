/*
 * Maps each folder kind to a Windows path in UTF-8. Most kinds go through the known-folder API,
 * while the temporary folder and the executable's folder have their own lookups. The three routes
 * end in the same UTF-16 conversion, and a failure in any of them comes back as nullopt rather
 * than as an error text.
 */
#include "platform/user_folders.h"

// windows.h first: the other two need its declarations.
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <string_view>
#include <vector>

namespace vimlo {
namespace {

// Converts `length` UTF-16 units, which need no terminator after them; an empty path counts as no
// folder.
std::optional<std::string> utf8(const wchar_t* text, int length) {
    if (length <= 0) {
        return std::nullopt;
    }
    // The first call only measures. With an explicit length the size includes no terminator, so
    // the string fits exactly.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return std::nullopt;
    }
    std::string out(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

// `path` starts as null so that freeing it is harmless if the call never sets it.
std::optional<std::string> known(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::optional<std::string> out;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path))) {
        out = utf8(path, int(wcslen(path)));
    }
    // The buffer is the caller's to free even when the call fails.
    CoTaskMemFree(path);
    return out;
}

// A drive root keeps its backslash, because "C:" alone means the current folder on that drive:
// "C:\" (length 3) stays whole, while "C:\Temp\" (length 8) is cut to 7.
std::optional<std::string> tempFolder() {
    wchar_t path[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, path);
    // Zero means failure; a length above MAX_PATH is the size the buffer would have needed, so
    // `path` holds no usable text.
    if (length == 0 || length > MAX_PATH) {
        return std::nullopt;
    }
    // Without the trailing backslash, like the other folders.
    const int kept = length > 3 && path[length - 1] == L'\\' ? int(length) - 1 : int(length);
    return utf8(path, kept);
}

// Asks for the full path of the running executable and keeps what precedes the last separator:
// "C:\App\x.exe" has it at index 6, which gives "C:\App".
std::optional<std::string> executableFolder() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0) {
            return std::nullopt;
        }
        // A path that does not fit is truncated and reported with the full buffer size, so only a
        // smaller length proves it is complete. Otherwise the buffer doubles, from 260 to 520 and
        // so on, and the call is repeated.
        if (length < path.size()) {
            std::wstring_view file(path.data(), length);
            const std::size_t slash = file.find_last_of(L"\\/");
            if (slash == std::wstring_view::npos) {
                return std::nullopt;
            }
            return utf8(path.data(), int(slash));
        }
        path.resize(path.size() * 2);
    }
}

} // namespace

std::optional<std::string> userFolder(UserFolder folder) {
    switch (folder) {
    case UserFolder::Home:
        return known(FOLDERID_Profile);
    case UserFolder::Desktop:
        return known(FOLDERID_Desktop);
    case UserFolder::Documents:
        return known(FOLDERID_Documents);
    case UserFolder::Downloads:
        return known(FOLDERID_Downloads);
    case UserFolder::Pictures:
        return known(FOLDERID_Pictures);
    case UserFolder::Music:
        return known(FOLDERID_Music);
    case UserFolder::Videos:
        return known(FOLDERID_Videos);
    case UserFolder::Templates:
        return known(FOLDERID_Templates);
    case UserFolder::Public:
        return known(FOLDERID_Public);
    // Config and Data share the roaming folder, as LocalData and Cache share the local one, so
    // callers must keep their file names apart.
    case UserFolder::Config:
    case UserFolder::Data:
        return known(FOLDERID_RoamingAppData);
    case UserFolder::LocalData:
    case UserFolder::Cache:
        return known(FOLDERID_LocalAppData);
    case UserFolder::Temp:
        return tempFolder();
    case UserFolder::Fonts:
        return known(FOLDERID_Fonts);
    case UserFolder::Resources:
        return executableFolder();
    case UserFolder::Executables:
    case UserFolder::Runtime:
        return std::nullopt; // Windows has no such per-user folders
    }
    // Reached only by a value outside the enumeration, as each named one returns above.
    return std::nullopt;
}

} // namespace vimlo
