#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vimlo {

// The name the engine suggested for a download, made fit to be one file's name in the
// Downloads folder: no folder parts, no control characters, no leading dots that would
// hide it, no trailing dots or spaces, at most 255 bytes; "download" when nothing is left.
std::string safeDownloadName(std::string_view suggested);

// "report.pdf" as its numbered variant: "report (2).pdf"; "archive.tar.gz" keeps its double
// extension ("archive (2).tar.gz").
std::string numberedDownloadName(std::string_view name, unsigned number);

// Where the download's bytes go until it is complete, so the final name only ever holds a
// whole file.
std::string partialDownloadName(std::string_view name);

// The name itself or its first numbered variant that `taken` does not claim, where a name
// counts as taken when it or its partial name is.
std::string freeDownloadName(std::string_view name,
                             const std::function<bool(const std::string&)>& taken);

} // namespace vimlo
