#pragma once

#include <string_view>

namespace vimlo {

// The environment variable through which a test driver asks for automation support; read
// each time a web view is made.
inline constexpr const char* automationVariable = "CASEMENT_AUTOMATION";

// Whether the variable's value asks for automation: only the exact text "true" does; any
// other value, or none (null), asks for nothing.
bool automationRequested(const char* value);

} // namespace vimlo
