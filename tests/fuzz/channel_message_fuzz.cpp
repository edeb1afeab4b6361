// The message channel's reader and the scripts that answer it: whatever text a page posts,
// the host either reads a call or explains the problem, and every script it then runs in the
// page is plain ASCII with the data written as JSON.
#include <algorithm>

#include "access/message_channel.h"
#include "fuzz_check.h"
#include "fuzz_input.h"

namespace vimlo {
namespace {

bool isPrintableAscii(std::string_view script) {
    return std::all_of(script.begin(), script.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

} // namespace
} // namespace vimlo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vimlo;
    const auto read = readChannelMessage(asText(data, size), "", "main", "main");
    if (!read) {
        require(!read.error().empty(), "a refused text gets a message");
        require(isPrintableAscii(channelConsoleScript(read.error())),
                "the console script is printable ASCII");
        return 0;
    }
    const Call& call = *read;
    for (const CallResult& result :
         {CallResult::success(std::get<nlohmann::json>(call.payload)),
          CallResult::failure("Command " + call.command + " not allowed by ACL"),
          CallResult::bytes(call.command)}) {
        require(isPrintableAscii(channelReplyScript(call, result)),
                "the reply script is printable ASCII");
    }
    return 0;
}
