#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "access/bridge_names.h"
#include "access/built_in_commands.h"
#include "access/gate.h"
#include "services_fixture.h"

namespace vimlo {
namespace {

// A command the grant lets through must reach a service that has it: otherwise a page that
// may call it only ever hears "Command … not found". Services the program does not register
// are answered "plugin … not found" by the router and are not this test's business.
TEST(AccessGrant, EveryGrantedCommandOfARegisteredServiceIsImplemented) {
    ServicesFixture services;
    const LocalOrigin origin{OriginStyle::CustomScheme, false};
    const Gate gate(compiledAccessList(), origin, "key", origin.firstAddress());
    std::set<std::string> servicesGranted;
    for (const ResolvedCommand& granted : compiledAccessList().allowed) {
        Call call;
        call.command = std::string(granted.command);
        call.pageUrl = origin.firstAddress();
        call.key = "key";
        call.windowLabel = "main";
        call.webviewLabel = "main";
        call.payload = nlohmann::json::object();
        const GateDecision decision = gate.decide(call);
        const auto* dispatch = std::get_if<Dispatch>(&decision);
        ASSERT_TRUE(dispatch) << call.command << " is granted but not handed to a service";

        Service* service = services.registry.find(dispatch->service);
        if (!service) {
            continue;
        }
        servicesGranted.insert(dispatch->service);
        Responder ignore = [](CallResult) {};
        EXPECT_TRUE(service->invoke(dispatch->command, call, ignore))
            << call.command << " is granted, but the service " << dispatch->service
            << " has no such command";
    }
    // Every registered service is granted something, so none escapes the check above under
    // a name the grant does not use. The channel fetch alone passes the gate without a grant.
    for (const auto& service : services.registry.all()) {
        if (service->name() == channelServiceName) {
            continue;
        }
        EXPECT_TRUE(servicesGranted.contains(std::string(service->name())))
            << "nothing granted to " << service->name();
    }
}

// A service registers its handlers by name, and the grant names its commands in the
// services' command tables: the two must not drift. A handler the default set leaves out
// could never be reached, and a granted command without one would only be "not found".
TEST(AccessGrant, EachServiceRegistersExactlyTheCommandsItsDefaultSetAllows) {
    ServicesFixture services;
    std::set<std::string_view> tabled;
    for (const ServiceCommands& table : builtInServiceCommands()) {
        tabled.insert(table.service);
        const Service* service = services.registry.find(table.service);
        if (!service) {
            continue;
        }
        const auto* commandTable = dynamic_cast<const CommandTableService*>(service);
        ASSERT_NE(commandTable, nullptr) << table.service;
        std::vector<std::string_view> granted;
        for (const CommandGrant& grant : table.commands) {
            if (grant.defaultSet == DefaultSet::In) {
                granted.push_back(grant.command);
            }
        }
        std::sort(granted.begin(), granted.end());
        EXPECT_EQ(commandTable->commands(), granted) << table.service;
    }
    for (const auto& service : services.registry.all()) {
        EXPECT_TRUE(service->name() == channelServiceName || tabled.contains(service->name()))
            << service->name() << " has no command table";
    }
}

} // namespace
} // namespace vimlo
