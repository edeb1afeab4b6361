#include "shell/channel_store.h"

namespace vimlo {

std::uint32_t ChannelStore::queue(std::string bytes) {
    std::lock_guard lock(mutex_);
    const std::uint32_t id = nextId_++;
    items_.emplace(id, std::move(bytes));
    return id;
}

std::optional<std::string> ChannelStore::take(std::uint32_t id) {
    std::lock_guard lock(mutex_);
    const auto found = items_.find(id);
    if (found == items_.end()) {
        return std::nullopt;
    }
    std::string bytes = std::move(found->second);
    items_.erase(found);
    return bytes;
}

} // namespace vimlo
