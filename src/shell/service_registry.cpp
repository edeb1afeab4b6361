/*
 * Owns the services and finds them by name with a linear search, so the first registered wins if
 * two share a name.
 */
#include "shell/service_registry.h"

namespace vimlo {

void ServiceRegistry::add(std::unique_ptr<Service> service) {
    std::lock_guard lock(mutex_);
    services_.push_back(std::move(service));
}

Service* ServiceRegistry::find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    for (const auto& service : services_) {
        if (service->name() == name) {
            return service.get();
        }
    }
    return nullptr;
}

void ServiceRegistry::pageGone(std::string_view webviewLabel) const {
    // The lock is held through every call, so a service must not call find or add from its
    // pageGone.
    std::lock_guard lock(mutex_);
    for (const auto& service : services_) {
        service->pageGone(webviewLabel);
    }
}

} // namespace vimlo
