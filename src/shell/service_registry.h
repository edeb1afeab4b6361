#pragma once

#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "shell/service.h"

namespace vimlo {

// The registered host services, in registration order.
class ServiceRegistry {
  public:
    void add(std::unique_ptr<Service> service);
    // Locked only while the service is found; services live as long as the registry.
    Service* find(std::string_view name) const;
    const std::vector<std::unique_ptr<Service>>& all() const { return services_; }
    // Tells every service that the page of a web view is gone.
    void pageGone(std::string_view webviewLabel) const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Service>> services_;
};

} // namespace vimlo
