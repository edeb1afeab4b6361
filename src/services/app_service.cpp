#include "services/service_factories.h"

#include "shell/app_state.h"
#include "shell/shell_version.h"

namespace vimlo {
namespace {

class AppService final : public CommandTableService {
  public:
    explicit AppService(AppState& app) {
        const AppConfig& config = app.record.config;
        add("version", [&config](const Call&) { return CallResult::success(config.version); });
        add("name", [&config](const Call&) { return CallResult::success(config.applicationName); });
        add("identifier",
            [&config](const Call&) { return CallResult::success(config.identifier); });
        add("casement_version", [](const Call&) { return CallResult::success(shellVersion); });
        add("supports_multiple_windows", [](const Call&) { return CallResult::success(true); });
    }

    std::string_view name() const override { return "app"; }
};

} // namespace

std::unique_ptr<Service> makeAppService(AppState& app) {
    return std::make_unique<AppService>(app);
}

} // namespace vimlo
