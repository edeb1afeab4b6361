#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "access/call.h"
#include "base/result.h"
#include "http/url.h"

namespace vimlo {

// Data that services queue for a page to fetch through the channel service, each item
// under its own id and handed out once. The channel fetch passes the gate without a grant,
// so an item keeps what the gate decided the call that queued it on, its web view and its
// page's origin, and goes only to a fetch that the gate would decide the same way.
class ChannelStore {
  public:
    // Queues `bytes` for the page that made `producer`, a call the gate allowed. Gives the
    // item's id (32 hexadecimal digits, 128 random bits), or the system's error.
    Result<std::string> queue(std::string bytes, const Call& producer);
    // The item under `id`, when `fetch` comes from the web view and the origin of the call
    // that queued it; nullopt otherwise, and then the item stays for its own page.
    std::optional<std::string> take(std::string_view id, const Call& fetch);

  private:
    struct Item {
        std::string bytes;
        std::string webviewLabel;
        std::optional<Url> pageOrigin;
    };

    std::mutex mutex_;
    std::map<std::string, Item, std::less<>> items_;
};

} // namespace vimlo
