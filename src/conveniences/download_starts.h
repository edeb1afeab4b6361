#pragma once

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

  private:
    std::set<std::string> startedByThemselves_;
};

} // namespace vimlo
