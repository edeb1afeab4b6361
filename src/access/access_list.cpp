/*
 * Builds the program's access list out of the service command tables and answers name lookups over
 * any such list. The first compiledAccessList call constructs a DerivedGrant, whose constructor
 * walks the tables once, stores every derived string and list in its own members, and then points
 * an AccessList at them. Lookups are linear searches that return views or pointers into that
 * storage and give an empty result for an unknown name.
 */
#include "access/access_list.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "access/built_in_commands.h"

namespace vimlo {

// "core:window" gives "window". The manifest "core" lacks the colon, so it gives an empty view.
std::string_view Manifest::service() const {
    constexpr std::string_view prefix = "core:";
    return name.starts_with(prefix) ? name.substr(prefix.size()) : std::string_view{};
}

// Spells out both identifiers of each command and compares, because the hyphenated form can't be
// turned back: "allow-inner-size" doesn't tell where underscores stood. The match returns
// {"inner_size", true}, with the command viewed from the vocabulary, not from the argument.
std::optional<Permission> Manifest::permission(std::string_view identifier) const {
    for (const std::string_view command : commands) {
        for (const bool allows : {true, false}) {
            if (permissionIdentifier(allows, command) == identifier) {
                return Permission{command, allows};
            }
        }
    }
    return std::nullopt;
}

const PermissionSet* Manifest::set(std::string_view identifier) const {
    const auto found = std::find_if(sets.begin(), sets.end(), [&](const PermissionSet& s) {
        return s.identifier == identifier;
    });
    return found == sets.end() ? nullptr : &*found;
}

std::string permissionIdentifier(bool allows, std::string_view command) {
    std::string identifier(allows ? "allow-" : "deny-");
    for (const char c : command) {
        identifier.push_back(c == '_' ? '-' : c);
    }
    return identifier;
}

const Manifest* AccessList::manifest(std::string_view name) const {
    const auto found = std::find_if(manifests.begin(), manifests.end(),
                                    [&](const Manifest& m) { return m.name == name; });
    return found == manifests.end() ? nullptr : &*found;
}

namespace {

// Expects the full name, such as "plugin:window|title". No row and a row without entries look the
// same to the caller: an empty span.
std::span<const AccessEntry> entriesFor(std::span<const ResolvedCommand> table,
                                        std::string_view command) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const ResolvedCommand& r) { return r.command == command; });
    return found == table.end() ? std::span<const AccessEntry>{} : found->entries;
}

} // namespace

std::span<const AccessEntry> AccessList::allowedEntries(std::string_view command) const {
    return entriesFor(allowed, command);
}

std::span<const AccessEntry> AccessList::deniedEntries(std::string_view command) const {
    return entriesFor(denied, command);
}

namespace {

// The grant "default", derived from the services' command tables. It owns every name it
// derives; the lists are filled whole before any span is taken of them, and deques keep
// their elements in place, so the views the AccessList hands out stay valid.
class DerivedGrant {
  public:
    DerivedGrant() {
        std::vector<std::string_view> coreDefault;
        std::vector<Manifest> serviceManifests;
        for (const ServiceCommands& service : builtInServiceCommands()) {
            coreDefault.push_back(keep("core:" + std::string(service.service) + ":default"));
            std::vector<std::string_view> vocabulary;
            std::vector<std::string_view> defaultSet;
            for (const CommandGrant& grant : service.commands) {
                // Viewed without keep, since the names sit in constant tables that last as long as
                // the program.
                vocabulary.push_back(grant.command);
                if (grant.defaultSet == DefaultSet::In) {
                    defaultSet.push_back(keep(permissionIdentifier(true, grant.command)));
                    // The allowed row and the default set's member come from the same test, so the
                    // two agree. A command marked Out only enters the vocabulary and gets no row.
                    allowed_.push_back({keep("plugin:" + std::string(service.service) + "|" +
                                             std::string(grant.command)),
                                        localMain});
                }
            }
            std::sort(vocabulary.begin(), vocabulary.end());
            serviceManifests.push_back({keep("core:" + std::string(service.service)),
                                        keep(std::move(vocabulary)),
                                        defaultSetOf(std::move(defaultSet))});
        }
        // Sorting comes after coreDefault is filled, so the default set of "core" keeps the table
        // order (path, event, window) while the manifests run by name (app, event, image).
        std::sort(serviceManifests.begin(), serviceManifests.end(),
                  [](const Manifest& a, const Manifest& b) { return a.name < b.name; });
        manifests_.push_back({"core", {}, defaultSetOf(std::move(coreDefault))});
        manifests_.insert(manifests_.end(), serviceManifests.begin(), serviceManifests.end());
        // The denied list is empty, so deniedEntries finds nothing in this grant.
        list_ = {manifests_, allowed_, {}};
    }

    const AccessList& list() const { return list_; }

  private:
    // The grant "default" admits local pages in the window "main", whatever the web view.
    static constexpr std::string_view mainWindow[] = {"main"};
    // Static, because every allowed row shares a span of this one entry. Its web view list is
    // empty, so only the window label can match.
    static constexpr AccessEntry localMain[] = {{PageOrigin::Local, {}, mainWindow, {}}};

    // The view must be taken from the stored string, not the parameter: a short string keeps its
    // characters inside the object itself.
    std::string_view keep(std::string name) { return names_.emplace_back(std::move(name)); }

    std::span<const std::string_view> keep(std::vector<std::string_view> list) {
        return lists_.emplace_back(std::move(list));
    }

    std::span<const PermissionSet> defaultSetOf(std::vector<std::string_view> members) {
        return {&sets_.emplace_back(PermissionSet{"default", keep(std::move(members))}), 1};
    }

    std::deque<std::string> names_;
    std::deque<std::vector<std::string_view>> lists_;
    std::deque<PermissionSet> sets_;
    std::vector<Manifest> manifests_;
    std::vector<ResolvedCommand> allowed_;
    // Points into the members above, so a copy of this object would still refer to the original's
    // storage.
    AccessList list_;
};

} // namespace

const AccessList& compiledAccessList() {
    static const DerivedGrant grant;
    return grant.list();
}

} // namespace vimlo
