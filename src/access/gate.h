#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "access/access_list.h"
#include "access/call.h"
#include "content/local_origin.h"

namespace vimlo {

// Wrong key: no answer at all. The caller writes one diagnostic line that names no key.
struct Drop {};

// Answer with this error text.
struct Refuse {
    std::string message;
};

// Hand to the registered service; the caller answers serviceNotFound / commandNotFound
// when the service or its command does not exist.
struct Dispatch {
    std::string service;
    std::string command;
};

using GateDecision = std::variant<Drop, Refuse, Dispatch>;

// Decides every page-bridge call: key, origin, access list, and commands of the host's own.
class Gate {
  public:
    Gate(const AccessList& list, LocalOrigin origin, std::string bridgeKey,
         std::string applicationUrl);

    GateDecision decide(const Call& call) const;

  private:
    bool admits(const AccessEntry& entry, const Call& call, PageOrigin pageOrigin) const;

    const AccessList& list_;
    LocalOrigin origin_;
    std::string bridgeKey_;
    std::string applicationUrl_;
};

std::string serviceNotFound(std::string_view service);
std::string commandNotFound(std::string_view command);

} // namespace vimlo
