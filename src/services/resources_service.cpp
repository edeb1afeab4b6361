#include "services/service_factories.h"

#include "services/service_args.h"

namespace vimlo {
namespace {

// Releases what pages made (images, menus) by id, and all a page made once it is gone.
class ResourcesService final : public CommandTableService {
  public:
    explicit ResourcesService(ResourceTable& resources) : resources_(resources) {
        add("close", [this](const Call& call) {
            const ResourceId id = requiredUnsigned(jsonArgs(call), "rid");
            if (!resources_.close(id)) {
                throw invalidArgument("rid", "no resource with id " + std::to_string(id));
            }
            return CallResult::success(nullptr);
        });
    }

    std::string_view name() const override { return "resources"; }

    void pageGone(std::string_view webviewLabel) override { resources_.releaseOwner(webviewLabel); }

  private:
    ResourceTable& resources_;
};

} // namespace

std::unique_ptr<Service> makeResourcesService(ResourceTable& resources) {
    return std::make_unique<ResourcesService>(resources);
}

} // namespace vimlo
