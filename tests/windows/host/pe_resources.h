#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vimlo {

// The facts of a Windows executable that its identity depends on.
struct PeHeaders {
    std::uint16_t machine = 0;
    std::uint16_t subsystem = 0;
};

// One resource of the executable, in the order of its resource directory.
struct PeResource {
    std::uint32_t type = 0; // numeric ids only; a named entry is reported by its name instead
    std::uint32_t id = 0;
    std::u16string typeName;
    std::u16string idName;
    std::uint32_t language = 0;
    std::vector<std::uint8_t> data;
};

struct PeFile {
    PeHeaders headers;
    std::vector<PeResource> resources;
};

// Reads a 64-bit PE file's headers and every resource. Throws std::runtime_error on a
// malformed file.
PeFile readPeFile(const std::string& path);

} // namespace vimlo
