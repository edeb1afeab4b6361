/*
 * Turns the bytes of a version resource into a tree of VersionNode by recursive descent. parseNode
 * reads one node at a given offset, calls itself for the children and reports through end where
 * the node stopped, which tells the caller where to look for the next sibling. Offsets count from
 * the start of the whole block, and so does the 4-byte alignment.
 */
#include "version_block.h"

#include <stdexcept>

namespace vimlo {
namespace {

// 13 becomes 16, while 16 stays 16.
std::size_t alignTo4(std::size_t offset) {
    return (offset + 3) & ~std::size_t{3};
}

std::uint16_t u16At(std::span<const std::uint8_t> bytes, std::size_t at) {
    if (at + 2 > bytes.size()) {
        throw std::runtime_error("version block truncated");
    }
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Every node is: length, value length, type (1 text, 0 binary), the zero-terminated UTF-16
// key, padding to 4 bytes, the value, padding, then child nodes up to the node's length.
VersionNode parseNode(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t& end) {
    const std::uint16_t length = u16At(bytes, at);
    const std::uint16_t valueLength = u16At(bytes, at + 2);
    VersionNode node;
    node.isText = u16At(bytes, at + 4) == 1;
    end = at + length;
    // A length below 6 would not even cover the three header fields. Refusing it also keeps the
    // child loop moving: a child of length 0 would be read again without end.
    if (length < 6 || end > bytes.size()) {
        throw std::runtime_error("version node length out of range");
    }

    std::size_t cursor = at + 6;
    for (std::uint16_t c; (c = u16At(bytes, cursor)) != 0; cursor += 2) {
        node.key.push_back(static_cast<char16_t>(c));
    }
    cursor = alignTo4(cursor + 2);

    // Text values count UTF-16 units, including the terminating zero.
    const std::size_t valueBytes = node.isText ? 2u * valueLength : valueLength;
    if (cursor + valueBytes > end) {
        throw std::runtime_error("version value runs past its node");
    }
    if (node.isText) {
        for (std::size_t i = 0; i < valueLength; ++i) {
            node.text.push_back(static_cast<char16_t>(u16At(bytes, cursor + 2 * i)));
        }
        // A stored count of 6 for "1.0.2" leaves five units here.
        if (!node.text.empty() && node.text.back() == u'\0') {
            node.text.pop_back();
        }
    } else {
        node.binary.assign(bytes.begin() + static_cast<std::ptrdiff_t>(cursor),
                           bytes.begin() + static_cast<std::ptrdiff_t>(cursor + valueBytes));
    }
    cursor = alignTo4(cursor + valueBytes);

    while (cursor < end) {
        std::size_t childEnd = 0;
        node.children.push_back(parseNode(bytes, cursor, childEnd));
        // A child's length leaves out the padding after it: one that ends at 70 is followed by the
        // next at 72.
        cursor = alignTo4(childEnd);
    }
    return node;
}

} // namespace

VersionNode parseVersionBlock(std::span<const std::uint8_t> bytes) {
    std::size_t end = 0;
    return parseNode(bytes, 0, end);
}

} // namespace vimlo
