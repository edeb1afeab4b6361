#include "services/service_factories.h"

#include "services/service_args.h"
#include "shell/app_state.h"

namespace vimlo {
namespace {

// Releases what pages made (images, menus) by id, and all a page made once it is gone.
class ResourcesService final : public CommandTableService {
  public:
    explicit ResourcesService(AppState& app) : app_(app) {
        add("close", [&app](const Call& call) {
            const ResourceId id = requiredUnsigned(jsonArgs(call), "rid");
            if (!app.resources.close(id)) {
                throw invalidArgument("rid", "no resource with id " + std::to_string(id));
            }
            return CallResult::success(nullptr);
        });
    }

    std::string_view name() const override { return "resources"; }

    void pageGone(std::string_view webviewLabel) override {
        app_.resources.releaseOwner(webviewLabel);
    }

  private:
    AppState& app_;
};

} // namespace

std::unique_ptr<Service> makeResourcesService(AppState& app) {
    return std::make_unique<ResourcesService>(app);
}

} // namespace vimlo
