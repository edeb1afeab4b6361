#pragma once

#include <cstdint>
#include <vector>

namespace vimlo {

// The main frame's navigations between their start and their end, by the engine's id. An
// engine may start a second navigation before the first has ended and report the first
// one's end while the second is still under way: the document shown is only settled once
// every navigation has ended. A document that commits ends its own navigation and every one
// started before it, whose ends the engine may report late or not at all.
class NavigationsUnderWay {
  public:
    void started(std::uint64_t id);
    // The navigation's new document began to load.
    void committed(std::uint64_t id);
    // The navigation ended without a document of its own (failed, cancelled, a download) or
    // after its document; an id not under way changes nothing.
    void ended(std::uint64_t id);
    void clear() { ids_.clear(); }
    bool any() const { return !ids_.empty(); }

  private:
    std::vector<std::uint64_t> ids_; // in the order they started
};

} // namespace vimlo
