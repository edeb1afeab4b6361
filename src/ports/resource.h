#pragma once

#include <cstddef>

namespace vimlo {

// Something a page made through a service (an image, a menu or menu item) and names by
// its id until it closes it.
// Each kind names itself for errors through a static kindNameOf(), e.g. "an image".
class Resource {
  public:
    virtual ~Resource() = default;
    // The memory it holds beyond its own object, counted against its web view's quota.
    virtual std::size_t heldBytes() const { return 0; }
};

} // namespace vimlo
