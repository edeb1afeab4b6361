#include "services/service_factories.h"

#include "access/bridge_names.h"

namespace vimlo {
namespace {

// Hands a page the data an allowed call queued for it, by the channel id it names.
class ChannelService final : public CommandTableService {
  public:
    explicit ChannelService(ChannelStore& channels) {
        add("fetch", [&channels](const Call& call) {
            const auto header = findHeader(call.headers, channelIdHeader);
            if (!header) {
                return CallResult::failure("missing channel id header");
            }
            std::optional<std::string> data = channels.take(*header, call);
            if (!data) {
                return CallResult::failure("data not found");
            }
            return CallResult::bytes(std::move(*data));
        });
    }

    std::string_view name() const override { return channelServiceName; }
};

} // namespace

std::unique_ptr<Service> makeChannelService(ChannelStore& channels) {
    return std::make_unique<ChannelService>(channels);
}

} // namespace vimlo
