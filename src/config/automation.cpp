/*
 * Accepts only the exact text "true"; null and "TRUE" give false.
 */
#include "config/automation.h"

namespace vimlo {

bool automationRequested(const char* value) {
    return value != nullptr && std::string_view(value) == "true";
}

} // namespace vimlo
