#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace vimlo {

// Data that services queue for a page to fetch through the channel service, each item
// under its own id and handed out once.
class ChannelStore {
  public:
    std::uint32_t queue(std::string bytes);
    std::optional<std::string> take(std::uint32_t id);

  private:
    std::mutex mutex_;
    std::uint32_t nextId_ = 1;
    std::map<std::uint32_t, std::string> items_;
};

} // namespace vimlo
