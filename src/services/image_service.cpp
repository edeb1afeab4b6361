#include "services/service_factories.h"

namespace vimlo {
namespace {

// Its commands arrive with the host services; until then every command of it answers
// "Command <command> not found".
class ImageService final : public CommandTableService {
  public:
    std::string_view name() const override { return "image"; }
};

} // namespace

std::unique_ptr<Service> makeImageService(AppState&) {
    return std::make_unique<ImageService>();
}

} // namespace vimlo
