#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vimlo {

// The name the engine suggested for a download, made fit to be one file's name in the
// Downloads folder: no folder parts, no control characters or other hidden code points
// (bidirectional controls, zero-width characters), no leading dots that would hide it, no trailing
// dots or spaces, short enough that its numbered variants and the engine's working names stay
// within 255 bytes; "download" when nothing is left.
std::string safeDownloadName(std::string_view suggested);

// "report.pdf" as its numbered variant: "report (2).pdf"; "archive.tar.gz" keeps its double
// extension ("archive (2).tar.gz").
std::string numberedDownloadName(std::string_view name, unsigned number);

// The name itself or its first numbered variant that `taken` does not claim.
std::string freeDownloadName(std::string_view name,
                             const std::function<bool(const std::string&)>& taken);

// Every name the engine writes or moves while it saves a download as `name`: the name, its
// working file, and the backup it makes of a file already there. A download may only be
// given a name none of these hold, or the engine would move or replace that file.
std::vector<std::string> engineDownloadNames(std::string_view name);

// The folder, inside the Downloads folder and so on its file system, where the engine
// writes downloads until they are complete; a finished file is moved out of it under a
// free name, so the engine never writes beside the user's files.
inline constexpr std::string_view downloadWorkFolderName = ".zorvel-vimlo-downloads";

} // namespace vimlo
