#include "services/service_factories.h"

namespace vimlo {
namespace {

// Its commands arrive with the host services; until then every command of it answers
// "Command <command> not found".
class ResourcesService final : public CommandTableService {
  public:
    std::string_view name() const override { return "resources"; }
};

} // namespace

std::unique_ptr<Service> makeResourcesService(AppState&) {
    return std::make_unique<ResourcesService>();
}

} // namespace vimlo
