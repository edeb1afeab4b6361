#pragma once

#include <string_view>

namespace vimlo {

// Names the page bridge shares with the page's bridge script.
inline constexpr std::string_view invokeKeyHeader = "Casement-Invoke-Key";
inline constexpr std::string_view callbackHeader = "Casement-Callback";
inline constexpr std::string_view errorHeader = "Casement-Error";
inline constexpr std::string_view responseMarkerHeader = "Casement-Response";
inline constexpr std::string_view channelIdHeader = "Casement-Channel-Id";
inline constexpr std::string_view invokeKeyField = "__CASEMENT_INVOKE_KEY__";

// The bridge's channel service and its one command, which the gate never refuses.
inline constexpr std::string_view channelServiceName = "__casement_channel__";
inline constexpr std::string_view channelFetchCommand = "plugin:__casement_channel__|fetch";

} // namespace vimlo
