#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vimlo {

struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string preRelease;
    std::string build;

    bool operator==(const SemanticVersion&) const = default;
};

// Semantic Versioning 2.0.0: MAJOR.MINOR.PATCH[-PRE][+BUILD], numbers without leading
// zeros, identifiers of [0-9A-Za-z-], numeric pre-release identifiers without leading zeros.
std::optional<SemanticVersion> parseSemanticVersion(std::string_view text);

} // namespace vimlo
