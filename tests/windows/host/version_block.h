#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vimlo {

// One node of a version resource: a key, its value (text values without their terminating
// zero, binary values as bytes) and its children in file order.
struct VersionNode {
    std::u16string key;
    bool isText = false;
    std::u16string text;
    std::vector<std::uint8_t> binary;
    std::vector<VersionNode> children;
};

// Parses a version resource. Throws std::runtime_error on a malformed block.
VersionNode parseVersionBlock(std::span<const std::uint8_t> bytes);

} // namespace vimlo
