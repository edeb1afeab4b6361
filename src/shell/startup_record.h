#pragma once

#include <optional>
#include <string>

#include "access/access_list.h"
#include "config/app_config.h"
#include "content/content_store.h"
#include "ports/rgba_image.h"

namespace vimlo {

struct PackageInfo {
    std::string productName;
    std::string version;
    std::string packageName;
    std::string authors;
    std::string description;
};

// Everything compiled in, built once at start and read-only afterwards.
struct StartupRecord {
    AppConfig config;
    ContentStore content;
    std::optional<RgbaImage> defaultIcon;
    const AccessList& accessList;
    PackageInfo package;
};

} // namespace vimlo
