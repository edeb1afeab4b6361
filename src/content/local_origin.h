#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vimlo {

inline constexpr std::string_view contentSchemeName = "casement";
inline constexpr std::string_view bridgeSchemeName = "ipc";
// Every scheme the host serves to its web views.
inline constexpr std::array<std::string_view, 2> hostSchemeNames = {contentSchemeName,
                                                                    bridgeSchemeName};

// How the host's private schemes appear to pages on a platform:
//   HostPerScheme: http://casement.localhost, http://ipc.localhost (WebView2 request filter)
//   CustomScheme:  casement://localhost, ipc://localhost (registered URI schemes, WebKitGTK)
enum class OriginStyle { HostPerScheme, CustomScheme };

struct LocalOrigin {
    OriginStyle style = OriginStyle::HostPerScheme;
    bool https = false; // the window's useHttpsScheme; HostPerScheme only

    // The origin of one of the host's schemes, without a trailing "/".
    std::string originOf(std::string_view schemeName) const {
        if (style == OriginStyle::CustomScheme) {
            return std::string(schemeName) + "://localhost";
        }
        return std::string(https ? "https" : "http") + "://" + std::string(schemeName) +
               ".localhost";
    }

    // The window origin text: the origin of the local content scheme.
    std::string windowOrigin() const { return originOf(contentSchemeName); }

    // The window's first address: the local origin's root.
    std::string firstAddress() const { return windowOrigin() + "/"; }
};

} // namespace vimlo
