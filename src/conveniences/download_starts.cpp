/*
 * Checks the user's own click first, then a remembered answer, and only then uses up the origin's
 * single free start.
 */
#include "conveniences/download_starts.h"

namespace vimlo {

DownloadStart DownloadStarts::decide(const std::string& origin, bool byTheUser,
                                     const PermissionAnswers& answers) {
    if (byTheUser) {
        return DownloadStart::Go;
    }
    if (const auto answer = answers.answerFor(origin, PermissionKind::AutomaticDownloads)) {
        return *answer ? DownloadStart::Go : DownloadStart::Refuse;
    }
    // The insert both tests and records: it succeeds once per origin.
    if (startedByThemselves_.insert(origin).second) {
        return DownloadStart::Go;
    }
    return DownloadStart::Ask;
}

} // namespace vimlo
