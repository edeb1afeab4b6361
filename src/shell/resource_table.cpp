/*
 * Keeps two maps in step: entries by id, and a running count and byte total per owner. Adding
 * checks the quota before touching either; closing one entry or releasing an owner takes its share
 * out of both. Lookups hand out shared pointers, so a resource can outlive its entry.
 */
#include "shell/resource_table.h"

#include "shell/service.h"

namespace vimlo {

ResourceId ResourceTable::add(std::shared_ptr<Resource> resource, std::string_view owner) {
    const std::size_t bytes = resource->heldBytes();
    // Throws before either map changes, so a refused resource leaves no trace.
    requireRoom(owner, 1, bytes);
    // Ids are not reused while the one after them is still taken; 0 is never an id.
    while (nextId_ == 0 || resources_.contains(nextId_)) {
        ++nextId_;
    }
    const ResourceId id = nextId_++;
    // The size is stored with the entry, so that forget() subtracts exactly what was added,
    // whatever heldBytes() reports later.
    resources_.emplace(id, Entry{std::move(resource), std::string(owner), bytes});
    auto used = usage_.find(owner);
    if (used == usage_.end()) {
        used = usage_.emplace(std::string(owner), Usage{}).first;
    }
    ++used->second.count;
    used->second.bytes += bytes;
    return id;
}

void ResourceTable::requireRoom(std::string_view owner, std::size_t count,
                                std::size_t bytes) const {
    const auto used = usage_.find(owner);
    const Usage usage = used == usage_.end() ? Usage{} : used->second;
    // Subtracting from the limit keeps a huge `count` from overflowing a sum, and cannot wrap
    // because add() never lets usage pass the limit. With 4095 held, one more fits and two throw.
    if (count > maxResourcesPerWebview - usage.count) {
        throw CallError{"a web view's pages may hold " + std::to_string(maxResourcesPerWebview) +
                        " resources (images, menus and menu items) at once; close some first"};
    }
    if (bytes > maxResourceBytesPerWebview - usage.bytes) {
        throw CallError{"a web view's pages may hold " +
                        std::to_string(maxResourceBytesPerWebview >> 20) +
                        " MiB of images at once; close some first"};
    }
}

std::shared_ptr<Resource> ResourceTable::find(ResourceId id) const {
    const auto found = resources_.find(id);
    return found == resources_.end() ? nullptr : found->second.resource;
}

ResourceId ResourceTable::idOf(const Resource* resource) const {
    // The table is keyed by id, so finding one by address is a linear walk.
    for (const auto& [id, held] : resources_) {
        if (held.resource.get() == resource) {
            return id;
        }
    }
    return 0;
}

bool ResourceTable::close(ResourceId id) {
    const auto found = resources_.find(id);
    if (found == resources_.end()) {
        return false;
    }
    // Must come before the erase: forget() reads the owner and size from the entry that erase()
    // destroys.
    forget(found->second);
    resources_.erase(found);
    return true;
}

void ResourceTable::releaseOwner(std::string_view owner) {
    // The owner's usage is dropped whole below, so forget() is not needed for each entry.
    std::erase_if(resources_, [owner](const auto& held) { return held.second.owner == owner; });
    if (const auto used = usage_.find(owner); used != usage_.end()) {
        usage_.erase(used);
    }
}

void ResourceTable::forget(const Entry& entry) {
    const auto used = usage_.find(entry.owner);
    if (used == usage_.end()) {
        return;
    }
    used->second.count -= 1;
    used->second.bytes -= entry.bytes;
    // Labels with nothing left are removed, so usage_ does not grow with web views long gone.
    if (used->second.count == 0) {
        usage_.erase(used);
    }
}

std::shared_ptr<Resource> ResourceTable::require(ResourceId id, std::string_view argument) const {
    auto resource = find(id);
    if (!resource) {
        throw invalidArgument(argument, "no resource with id " + std::to_string(id));
    }
    return resource;
}

CallError ResourceTable::wrongKind(ResourceId id, std::string_view argument,
                                   std::string_view expected) {
    return invalidArgument(argument,
                           "resource " + std::to_string(id) + " is not " + std::string(expected));
}

} // namespace vimlo
