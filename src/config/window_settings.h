#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vimlo {

// The first page of a web view: a local page (path served by the content scheme), an
// absolute http(s) address, or an absolute address of another scheme.
struct WebviewUrl {
    enum class Kind { Local, External, OtherScheme };
    Kind kind = Kind::Local;
    std::string value = "index.html";

    bool operator==(const WebviewUrl&) const = default;
};

WebviewUrl classifyWebviewUrl(const std::string& text);

struct LogicalPosition {
    double x = 0;
    double y = 0;
    bool operator==(const LogicalPosition&) const = default;
};

struct OverflowMargin {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const OverflowMargin&) const = default;
};

// The flag form keeps the window inside the work area; the margin form leaves a margin.
using PreventOverflow = std::variant<bool, OverflowMargin>;

struct Rgba {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;
    bool operator==(const Rgba&) const = default;
};

enum class Theme { Light, Dark };
enum class TitleBarStyle { Visible, Transparent, Overlay };
enum class BackgroundThrottling { Disabled, Suspend, Throttle };
enum class ScrollBarStyle { Default, FluentOverlay };

// One window's settings, in declaration order. Sizes and positions are logical pixels.
struct WindowSettings {
    std::string label = "main";
    bool create = true;
    WebviewUrl url;
    std::optional<std::string> userAgent;
    bool dragDropEnabled = true;
    bool center = false;
    std::optional<double> x;
    std::optional<double> y;
    double width = 800;
    double height = 600;
    std::optional<double> minWidth;
    std::optional<double> minHeight;
    std::optional<double> maxWidth;
    std::optional<double> maxHeight;
    std::optional<PreventOverflow> preventOverflow;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    std::optional<std::string> title; // none: the shell's own default title
    bool fullscreen = false;
    bool focus = true;
    bool focusable = true;
    bool transparent = false;
    bool maximized = false;
    bool visible = true;
    bool decorations = true;
    bool alwaysOnBottom = false;
    bool alwaysOnTop = false;
    bool visibleOnAllWorkspaces = false;
    bool contentProtected = false;
    bool skipTaskbar = false;
    std::optional<std::string> windowClassname;
    bool noRedirectionBitmap = false;
    std::optional<Theme> theme;
    TitleBarStyle titleBarStyle = TitleBarStyle::Visible;
    std::optional<LogicalPosition> trafficLightPosition;
    bool hiddenTitle = false;
    bool acceptFirstMouse = false;
    std::optional<std::string> tabbingIdentifier;
    std::optional<std::string> additionalBrowserArgs;
    bool shadow = true;
    std::optional<std::vector<std::string>> windowEffects;
    bool incognito = false;
    std::optional<std::string> parent;
    std::optional<std::string> proxyUrl;
    bool zoomHotkeysEnabled = false;
    bool browserExtensionsEnabled = false;
    bool useHttpsScheme = false;
    std::optional<bool> devtools;
    std::optional<Rgba> backgroundColor;
    std::optional<BackgroundThrottling> backgroundThrottling;
    bool javascriptDisabled = false;
    bool allowLinkPreview = true;
    bool disableInputAccessoryView = false;
    std::optional<std::string> dataDirectory;
    std::optional<std::array<std::uint8_t, 16>> dataStoreIdentifier;
    ScrollBarStyle scrollBarStyle = ScrollBarStyle::Default;
    bool limitNavigationsToAppBoundDomains = false;
    std::optional<std::string> activityName;
    std::optional<std::string> createdByActivityName;
    std::optional<std::string> requestedBySceneIdentifier;
    bool generalAutofillEnabled = true;

    bool operator==(const WindowSettings&) const = default;
};

// The shell's own title for a window whose settings give none.
inline constexpr const char* defaultWindowTitle = "Casement";

} // namespace vimlo
