#include "services/service_factories.h"

namespace vimlo {
namespace {

// Its commands arrive with the host services; until then every command of it answers
// "Command <command> not found".
class MenuService final : public CommandTableService {
  public:
    std::string_view name() const override { return "menu"; }
};

} // namespace

std::unique_ptr<Service> makeMenuService(AppState&) {
    return std::make_unique<MenuService>();
}

} // namespace vimlo
