#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "ports/resource.h"
#include "shell/service.h"

namespace vimlo {

using ResourceId = std::uint32_t;

// What the pages of one web view may hold at once: resources of every kind, and the bytes
// their images hold. Both are let go with the page that made them.
inline constexpr std::size_t maxResourcesPerWebview = 4096;
inline constexpr std::size_t maxResourceBytesPerWebview = std::size_t{256} << 20;

// The resources of the running program by id, each counted against the web view whose
// page made it. Used on the main thread only.
class ResourceTable {
  public:
    // Adds one made by a page of `owner` (a web view label); throws CallError when it
    // would take that web view past its quota.
    ResourceId add(std::shared_ptr<Resource> resource, std::string_view owner);
    // Throws CallError unless `owner` may add `count` more resources holding `bytes`: for a
    // call that makes several, checked before it changes anything.
    void requireRoom(std::string_view owner, std::size_t count, std::size_t bytes) const;
    // The resource, or nullptr.
    std::shared_ptr<Resource> find(ResourceId id) const;
    // The resource as a T; throws CallError (naming `argument`) when the id is unknown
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
    // Releases every resource the pages of `owner` made: their page is gone. What still
    // uses one (a window's menu bar, say) keeps it; no page can name it any more.
    void releaseOwner(std::string_view owner);

  private:
    struct Entry {
        std::shared_ptr<Resource> resource;
        std::string owner;
        std::size_t bytes = 0;
    };
    struct Usage {
        std::size_t count = 0;
        std::size_t bytes = 0;
    };

    std::shared_ptr<Resource> require(ResourceId id, std::string_view argument) const;
    static CallError wrongKind(ResourceId id, std::string_view argument, std::string_view expected);
    void forget(const Entry& entry);

    ResourceId nextId_ = 1;
    std::map<ResourceId, Entry> resources_;
    std::map<std::string, Usage, std::less<>> usage_;
};

} // namespace vimlo
