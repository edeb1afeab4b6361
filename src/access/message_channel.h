#pragma once

#include <string>
#include <string_view>

#include "access/call.h"
#include "base/result.h"

namespace vimlo {

// Reads one text a page posted through the web view's message channel: a call to decide,
// or a failure whose message is written to the page's console. `pageUrl` is the sender's address as
// the engine vouches for it ("" when it cannot say).
Result<Call> readChannelMessage(std::string_view text, std::string_view pageUrl,
                                std::string_view windowLabel, std::string_view webviewLabel);

// The script that hands a result back to the page: it calls window["_" + id], the callback
// for a success (with the JSON value, or an ArrayBuffer of the bytes) or the error
// callback for a failure, and does nothing when that function is missing. Every piece of
// data in it is written as JSON, never pasted in as raw text.
std::string channelReplyScript(const Call& call, const CallResult& result);

// The script that writes a message about an unreadable channel text to the page's console.
std::string channelConsoleScript(std::string_view message);

} // namespace vimlo
