// A download's name as the page suggested it: one file's name in one folder, hiding
// nothing, and every name the engine derives from it within the file system's limit.
#include "conveniences/download_name.h"
#include "fuzz_input.h"
#include "fuzz_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vimlo;
    const std::string name = safeDownloadName(asText(data, size));
    require(!name.empty(), "a download always has a name");
    require(name.find('/') == std::string::npos, "a download name has no folder part");
    require(name != "." && name != "..", "a download name is no folder");
    require(name.front() != '.' && name.front() != ' ', "a download name is not hidden");
    require(name.back() != '.' && name.back() != ' ', "a download name ends in no dot or space");
    requireShownSafely(name, 255, false);
    require(safeDownloadName(name) == name, "a safe name stays as it is");
    for (const unsigned number : {1u, 999u}) {
        for (const std::string& written : engineDownloadNames(numberedDownloadName(name, number))) {
            require(written.size() <= 255, "every name the engine writes fits the file system");
            require(written.find('/') == std::string::npos, "the engine writes in one folder");
        }
    }
    return 0;
}
