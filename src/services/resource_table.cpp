/*
 * Hands out numeric ids for shared resources and keeps a reference to each in a map until its id
 * is closed. Lookups come in two strengths: find() answers an unknown id with nullptr, while
 * require() builds on it and turns that into an argument error for the typed get() in the header.
 */
#include "services/resource_table.h"

#include "services/service_args.h"

namespace vimlo {

ResourceId ResourceTable::add(std::shared_ptr<Resource> resource) {
    // Ids are not reused while the one after them is still taken; 0 is never an id.
    while (nextId_ == 0 || resources_.contains(nextId_)) {
        // The counter is unsigned, so after 4294967295 it wraps to 0, which the loop steps over to
        // reach 1.
        ++nextId_;
    }
    const ResourceId id = nextId_++;
    resources_.emplace(id, std::move(resource));
    return id;
}

std::shared_ptr<Resource> ResourceTable::find(ResourceId id) const {
    const auto found = resources_.find(id);
    return found == resources_.end() ? nullptr : found->second;
}

ResourceId ResourceTable::idOf(const Resource* resource) const {
    for (const auto& [id, held] : resources_) {
        // Compares addresses, not contents.
        if (held.get() == resource) {
            return id;
        }
    }
    return 0;
}

bool ResourceTable::close(ResourceId id) {
    return resources_.erase(id) > 0;
}

std::shared_ptr<Resource> ResourceTable::require(ResourceId id, std::string_view argument) const {
    auto resource = find(id);
    if (!resource) {
        throw invalidArgument(argument, "no resource with id " + std::to_string(id));
    }
    return resource;
}

ArgumentError ResourceTable::wrongKind(ResourceId id, std::string_view argument,
                                       std::string_view expected) {
    return invalidArgument(argument,
                           "resource " + std::to_string(id) + " is not " + std::string(expected));
}

} // namespace vimlo
