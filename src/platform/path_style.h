#pragma once

#include "text/path_rules.h"

namespace vimlo {

// How the system the program runs on writes paths.
PathStyle systemPathStyle();

} // namespace vimlo
