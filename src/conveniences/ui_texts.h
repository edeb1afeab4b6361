#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vimlo {

// The languages the program's own bars and prompts speak.
enum class UiLanguage { English, Persian };

// Persian for a Persian language tag ("fa", "fa-IR"), English for any other or none.
UiLanguage uiLanguageFor(const std::optional<std::string>& languageTag);

// Persian is written right to left.
bool isRightToLeft(UiLanguage language);

// The texts marked "a label" are buttons' labels with a mnemonic: "_Open" in English, and in
// Persian the words followed by the same Latin letter, "باز کردن (_O)", so that Alt and the
// same key press the button in both languages.
enum class UiText {
    FindPlaceholder,
    FindPrevious,
    FindNext,
    CloseFindBar,
    NoMatches,
    Open,         // a label
    ShowInFolder, // a label
    Cancel,       // a label
    DownloadCancelled,
    DownloadFailed,
    DownloadFolderUnsafe,
    Allow, // a label
    Block, // a label
    ClearFinished,
    RemoveDownload,
    PageStoppedTitle,
    PageStoppedExplanation,
    Reload, // a label
    LeavePageTitle,
    LeavePageExplanation,
    Leave, // a label
    Stay,  // a label
    CopyNotRespondingHint,
    PageNotResponding,
    Wait,          // a label
    Ok,            // a label
    NoMoreDialogs, // a label
    UnreachableTitle,
    UnreachableExplanation,
    InsecureConnectionTitle,
    InsecureConnectionExplanation,
    Retry, // a page's button: no mnemonic
    RetryPending,
    StillUnreachable,
};

// The kinds of permission a page can ask the user for.
enum class PermissionKind {
    Notifications,
    Location,
    Camera,
    Microphone,
    CameraAndMicrophone,
    Screen,
    DeviceList,
    Clipboard,
    PointerLock,
    ProtectedMedia,
    SiteData,
    MediaPlugins,
    AutomaticDownloads, // more files than the first one, with nobody clicking for them
    OtherProgram,       // a link that another program of the desktop opens
    Other,
};

const char* uiText(UiText text, UiLanguage language);

// A label's words without its mnemonic, as a screen reader says them: "Open" for "_Open",
// "باز کردن" for "باز کردن (_O)".
std::string withoutMnemonic(const std::string& label);

// "service.example says", above what a page's dialog says.
std::string pageSaysText(const std::string& site, UiLanguage language);

// "Zorvel Vimlo is already running but is not responding".
std::string copyNotRespondingText(const std::string& programName, UiLanguage language);

// "3 matches", "1 match"; "More than 1000 matches" when the count stopped at `limit`.
std::string matchCountText(std::uint64_t count, bool overLimit, UiLanguage language);

// "512 bytes", "1.5 MB": decimal units, one decimal digit from kB on.
std::string byteSizeText(std::uint64_t bytes, UiLanguage language);

// "1.2 MB of 3.4 MB" while a download runs; only the received size when the total is
// unknown (0).
std::string downloadProgressText(std::uint64_t received, std::uint64_t total, UiLanguage language);

// "Completed, 3.4 MB".
std::string downloadDoneText(std::uint64_t size, UiLanguage language);

// "service.example wants to show notifications". `site` is the asking site; for SiteData
// `otherSite` is the site of the page it is embedded in.
std::string permissionQuestion(PermissionKind kind, const std::string& site,
                               const std::string& otherSite, UiLanguage language);

// "service.example wants to open this mailto: link in Mail": the site, the link's scheme
// (with its colon) and the program the desktop opens it with.
std::string linkQuestion(const std::string& site, const std::string& scheme,
                         const std::string& program, UiLanguage language);

} // namespace vimlo
