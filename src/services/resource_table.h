#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "shell/service.h"

namespace vimlo {

using ResourceId = std::uint32_t;

// Something a page made through a service (an image, a menu or menu item) and names by
// its id until it closes it.
// Each kind names itself for errors through a static kindNameOf(), e.g. "an image".
class Resource {
  public:
    virtual ~Resource() = default;
};

// The resources of the running program by id. Used on the main thread only.
class ResourceTable {
  public:
    ResourceId add(std::shared_ptr<Resource> resource);
    // The resource, or nullptr.
    std::shared_ptr<Resource> find(ResourceId id) const;
    // The resource as a T; throws ArgumentError (naming `argument`) when the id is unknown
    // or names another kind of resource.
    template <typename T> std::shared_ptr<T> get(ResourceId id, std::string_view argument) const {
        auto typed = std::dynamic_pointer_cast<T>(require(id, argument));
        if (!typed) {
            throw wrongKind(id, argument, T::kindNameOf());
        }
        return typed;
    }
    // The id of a resource in the table, or 0.
    ResourceId idOf(const Resource* resource) const;
    // Releases one; false when the id is unknown.
    bool close(ResourceId id);

  private:
    std::shared_ptr<Resource> require(ResourceId id, std::string_view argument) const;
    static ArgumentError wrongKind(ResourceId id, std::string_view argument,
                                   std::string_view expected);

    ResourceId nextId_ = 1;
    std::map<ResourceId, std::shared_ptr<Resource>> resources_;
};

} // namespace vimlo
