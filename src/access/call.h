#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "http/http_message.h"

namespace vimlo {

// A JSON value, or raw bytes.
using CallPayload = std::variant<nlohmann::json, std::string>;

// One page-bridge call, whichever transport brought it.
struct Call {
    std::string command; // full name, e.g. "plugin:window|inner_size"
    std::uint32_t callback = 0;
    std::uint32_t error = 0;
    std::string pageUrl; // decides local/remote; "" (unknown sender) counts as remote
    CallPayload payload;
    HeaderList headers;
    std::string key;
    std::string windowLabel;
    std::string webviewLabel;
};

struct CallResult {
    bool ok = true;
    CallPayload value; // for an error: the error text as a JSON string

    static CallResult success(nlohmann::json value);
    static CallResult bytes(std::string raw);
    static CallResult failure(std::string message);
};

} // namespace vimlo
