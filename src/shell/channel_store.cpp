/*
 * Holds bytes under random ids until the matching page collects them. queue() records the
 * producer's web view label and parsed page URL beside the bytes, and take() compares both with
 * the fetching call before it removes the entry. One mutex guards the map in both.
 */
#include "shell/channel_store.h"

#include <array>
#include <cstdint>
#include <utility>

#include "platform/random_bytes.h"

namespace vimlo {
namespace {

// Ids are random so that no page can guess the id of data queued for another.
Result<std::string> randomId() {
    std::array<std::uint8_t, 16> bytes{};
    if (const Result<void> filled = fillRandomBytes(bytes); !filled) {
        return filled.failure();
    }
    constexpr std::string_view digits = "0123456789abcdef";
    std::string id;
    for (const std::uint8_t byte : bytes) {
        // High nibble first: byte 0xA7 becomes "a7", so 16 bytes give 32 digits.
        id.push_back(digits[byte >> 4]);
        id.push_back(digits[byte & 0x0F]);
    }
    return id;
}

} // namespace

Result<std::string> ChannelStore::queue(std::string bytes, const Call& producer) {
    Result<std::string> queued = randomId();
    if (!queued) {
        return queued;
    }
    std::lock_guard lock(mutex_);
    items_.emplace(
        *queued, Item{std::move(bytes), producer.webviewLabel, parseAbsoluteUrl(producer.pageUrl)});
    return queued;
}

std::optional<std::string> ChannelStore::take(std::string_view id, const Call& fetch) {
    const auto fetchOrigin = parseAbsoluteUrl(fetch.pageUrl);
    std::lock_guard lock(mutex_);
    const auto found = items_.find(id);
    if (found == items_.end()) {
        return std::nullopt;
    }
    const Item& item = found->second;
    // A page URL that did not parse, on either side, matches nothing: two missing origins do not
    // count as equal.
    if (item.webviewLabel != fetch.webviewLabel || !item.pageOrigin || !fetchOrigin ||
        fetchOrigin->hasUserinfo || !sameOrigin(*item.pageOrigin, *fetchOrigin)) {
        return std::nullopt;
    }
    std::string bytes = std::move(found->second.bytes);
    items_.erase(found);
    return bytes;
}

} // namespace vimlo
