#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vimlo {

// One compiled-in file: its key ("/" + relative path) and its bytes as one Brotli stream.
struct ContentEntry {
    std::string_view key;
    std::span<const std::uint8_t> brotli;
};

// The compiled-in local content. Holds only compressed bytes; every lookup decodes anew
// into a fresh buffer, and an entry that does not decode counts as absent.
class ContentStore {
  public:
    explicit ContentStore(std::span<const ContentEntry> entries) : entries_(entries) {}

    std::optional<std::string> lookup(std::string_view key) const;

  private:
    std::span<const ContentEntry> entries_;
};

// Generated at build time from the page folder (see tools/embed-content).
std::span<const ContentEntry> compiledContent();

} // namespace vimlo
