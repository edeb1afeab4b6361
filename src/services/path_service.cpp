#include "services/service_factories.h"

namespace vimlo {
namespace {

// Its commands arrive with the host services; until then every command of it answers
// "Command <command> not found".
class PathService final : public CommandTableService {
  public:
    std::string_view name() const override { return "path"; }
};

} // namespace

std::unique_ptr<Service> makePathService(AppState&) {
    return std::make_unique<PathService>();
}

} // namespace vimlo
