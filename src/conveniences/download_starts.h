#pragma once

#include <cstddef>
#include <set>
#include <string>

#include "conveniences/permission_answers.h"

namespace vimlo {

enum class DownloadStart { Go, Refuse, Ask };

// Whether a download a page started may go ahead. One the user clicked for always does; of
// those a page starts by itself, the first of each origin does, and every later one waits
// for the user's answer to "wants to download multiple files", held per origin for the run.
class DownloadStarts {
  public:
    DownloadStart decide(const std::string& origin, bool byTheUser,
                         const PermissionAnswers& answers);

    // At most this many downloads wait for the user's answer at once; any more are cancelled,
    // so that a page cannot pile up downloads the user never asked for.
    static constexpr std::size_t waitingAtMost = 4;
    // Whether one more may wait beside the `waiting` ones that already do.
    static bool anotherMayWait(std::size_t waiting) { return waiting < waitingAtMost; }

  private:
    std::set<std::string> startedByThemselves_;
};

} // namespace vimlo
