#include "services/service_factories.h"

namespace vimlo {
namespace {

// Its commands arrive with the host services; until then every command of it answers
// "Command <command> not found".
class EventService final : public CommandTableService {
  public:
    std::string_view name() const override { return "event"; }
};

} // namespace

std::unique_ptr<Service> makeEventService(AppState&) {
    return std::make_unique<EventService>();
}

} // namespace vimlo
