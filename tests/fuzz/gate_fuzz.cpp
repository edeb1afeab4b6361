// The gate's decision on any command name, page address, key and window label: a wrong key
// always drops, only granted commands from local pages in "main" (and the channel fetch)
// reach a service, and every refusal names the command.
#include "access/access_list.h"
#include "access/bridge_names.h"
#include "access/gate.h"
#include "access/page_origin.h"
#include "fuzz_check.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vimlo;
    constexpr std::string_view bridgeKey = "0123456789abcdefghij";
    const std::vector<std::string_view> fields = splitFields(asText(data, size), 4);
    Call call;
    call.command = std::string(fields[0]);
    call.pageUrl = std::string(fields[1]);
    call.key = std::string(fields[2]);
    call.windowLabel = std::string(fields[3]);
    call.webviewLabel = call.windowLabel;

    const LocalOrigin origin{OriginStyle::HostPerScheme, false};
    const Gate gate(compiledAccessList(), origin, std::string(bridgeKey), origin.firstAddress());
    const GateDecision decision = gate.decide(call);
    if (call.key != bridgeKey) {
        require(std::holds_alternative<Drop>(decision), "a wrong key drops the call");
        return 0;
    }
    require(!std::holds_alternative<Drop>(decision), "the right key is never dropped");
    if (const auto* refusal = std::get_if<Refuse>(&decision)) {
        require(refusal->message.starts_with("Command " + call.command + " not "),
                "a refusal names the whole command");
        return 0;
    }
    const bool granted =
        !compiledAccessList().allowedEntries(call.command).empty() && call.windowLabel == "main" &&
        classifyPageOrigin(call.pageUrl, origin, origin.firstAddress()) == PageOrigin::Local;
    require(granted || call.command == channelFetchCommand,
            "only granted commands and the channel fetch reach a service");
    const auto& dispatch = std::get<Dispatch>(decision);
    require(call.command == "plugin:" + dispatch.service + "|" + dispatch.command,
            "the dispatched service and command make up the command name");
    return 0;
}
