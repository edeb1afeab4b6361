#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "access/page_origin.h"

namespace vimlo {

// A named, ordered list of permissions. In a service manifest the members are that
// manifest's permission identifiers; in the manifest "core" they name other manifests'
// sets as "<manifest>:<set>".
struct PermissionSet {
    std::string_view identifier;
    std::span<const std::string_view> members;
};

// What a permission identifier of a service manifest means.
struct Permission {
    std::string_view command; // snake case, without "plugin:<service>|"
    bool allows = true;       // "allow-..." allows the command alone, "deny-..." denies it alone
};

struct Manifest {
    std::string_view name;                      // "core:window", or "core"
    std::span<const std::string_view> commands; // the service's whole vocabulary, snake case
    std::span<const PermissionSet> sets;

    // The service a manifest "core:<service>" describes.
    std::string_view service() const;

    // Every manifest has exactly two permissions per command: "allow-" and "deny-"
    // followed by the command with "_" written as "-".
    std::optional<Permission> permission(std::string_view identifier) const;

    const PermissionSet* set(std::string_view identifier) const;
};

// "allow-" or "deny-" plus the command in hyphenated form.
std::string permissionIdentifier(bool allows, std::string_view command);

// Who may call a command. A local entry admits local pages; a remote entry admits remote
// pages whose whole address matches its pattern (shell-style wildcards). The call's
// window or web view label must match one of the entry's patterns as well.
struct AccessEntry {
    PageOrigin origin = PageOrigin::Local;
    std::string_view remotePattern;
    std::span<const std::string_view> windows;
    std::span<const std::string_view> webviews;
};

struct ResolvedCommand {
    std::string_view command; // full name, "plugin:<service>|<command>"
    std::span<const AccessEntry> entries;
};

// The grant in resolved form.
struct AccessList {
    std::span<const Manifest> manifests;
    std::span<const ResolvedCommand> allowed;
    std::span<const ResolvedCommand> denied;

    const Manifest* manifest(std::string_view name) const;
    std::span<const AccessEntry> allowedEntries(std::string_view command) const;
    std::span<const AccessEntry> deniedEntries(std::string_view command) const;
};

// The program's one grant, "default": the default set of every built-in service, for
// local pages in the window "main". Derived from the services' command tables
// (access/built_in_commands.h) on first use; it never changes after that.
const AccessList& compiledAccessList();

} // namespace vimlo
