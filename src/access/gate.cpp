/*
 * Turns one call into a verdict in a fixed order: the key first, then the deny entries, then the
 * allow entries, and last the form of the command name. Deciding changes no state, so one call's
 * outcome never affects the next. A Dispatch carries the two halves of the command name as its own
 * strings, so it stays usable after the call is gone.
 */
#include "access/gate.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "access/bridge_key.h"
#include "access/bridge_names.h"
#include "access/label_pattern.h"

namespace vimlo {
namespace {

// Both views point into the name that was split and are valid only as long as it is.
struct ServiceCommand {
    std::string_view service;
    std::string_view command;
};

// "plugin:<service>|<command>[|...]"; nullopt for a command of the host's own.
std::optional<ServiceCommand> splitServiceCommand(std::string_view fullName) {
    constexpr std::string_view prefix = "plugin:";
    if (!fullName.starts_with(prefix)) {
        return std::nullopt;
    }
    const std::string_view rest = fullName.substr(prefix.size());
    const std::size_t bar = rest.find('|');
    if (bar == std::string_view::npos) {
        return ServiceCommand{rest, {}};
    }
    const std::string_view afterBar = rest.substr(bar + 1);
    // Text after a second bar is dropped: "plugin:window|inner_size|x" gives "window" and
    // "inner_size". Without any bar the command stays empty and the rest is the service.
    return ServiceCommand{rest.substr(0, bar), afterBar.substr(0, afterBar.find('|'))};
}

bool anyMatches(std::span<const std::string_view> patterns, std::string_view label) {
    return std::any_of(patterns.begin(), patterns.end(), [&](std::string_view pattern) {
        return matchesLabelPattern(pattern, label);
    });
}

} // namespace

// The list is held by reference and must outlive the gate; the key and the address are owned.
Gate::Gate(const AccessList& list, LocalOrigin origin, std::string bridgeKey,
           std::string applicationUrl)
    : list_(list), origin_(origin), bridgeKey_(std::move(bridgeKey)),
      applicationUrl_(std::move(applicationUrl)) {}

// An entry counts only for pages of its own origin kind. A local entry needs no more than that; a
// remote one must also match the whole page address.
bool Gate::admits(const AccessEntry& entry, const Call& call, PageOrigin pageOrigin) const {
    if (entry.origin != pageOrigin) {
        return false;
    }
    return entry.origin == PageOrigin::Local ||
           matchesLabelPattern(entry.remotePattern, call.pageUrl);
}

GateDecision Gate::decide(const Call& call) const {
    const PageOrigin pageOrigin = classifyPageOrigin(call.pageUrl, origin_, applicationUrl_);
    if (!bridgeKeyMatches(bridgeKey_, call.key)) {
        return Drop{};
    }

    // A deny entry is tested by origin alone, whatever its window and webview labels, and one that
    // applies outweighs all allow entries.
    const auto denied = list_.deniedEntries(call.command);
    const bool isDenied = std::any_of(denied.begin(), denied.end(), [&](const AccessEntry& e) {
        return admits(e, call, pageOrigin);
    });
    const auto allowed = list_.allowedEntries(call.command);
    // One matching label is enough, webview or window. An entry whose two label lists are both
    // empty grants nothing.
    const bool hasAccess =
        !isDenied && std::any_of(allowed.begin(), allowed.end(), [&](const AccessEntry& e) {
            return admits(e, call, pageOrigin) && (anyMatches(e.webviews, call.webviewLabel) ||
                                                   anyMatches(e.windows, call.windowLabel));
        });

    // Comes before the access answer, so a name without the "plugin:" prefix is reported as not
    // found even when an entry allows it.
    const auto serviceCommand = splitServiceCommand(call.command);
    if (!serviceCommand) {
        // The host has no command handler of its own, so nothing is gated here.
        return Refuse{commandNotFound(call.command)};
    }
    // The channel fetch only hands out what an allowed call queued, so it needs no grant.
    if (!hasAccess && call.command != channelFetchCommand) {
        return Refuse{"Command " + call.command + " not allowed by ACL"};
    }
    return Dispatch{std::string(serviceCommand->service), std::string(serviceCommand->command)};
}

std::string serviceNotFound(std::string_view service) {
    return "plugin " + std::string(service) + " not found";
}

std::string commandNotFound(std::string_view command) {
    return "Command " + std::string(command) + " not found";
}

} // namespace vimlo
