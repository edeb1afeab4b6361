/*
 * Keeps answers under the origin string that askingSite builds, so addresses of one origin must
 * give the same string for an answer to be found again.
 */
#include "conveniences/permission_answers.h"

#include "http/url.h"

namespace vimlo {

std::optional<bool> PermissionAnswers::answerFor(const std::string& origin,
                                                 PermissionKind kind) const {
    // An exact answer wins, so a refused device list stays refused even when the camera is
    // allowed.
    if (const auto found = answers_.find({origin, kind}); found != answers_.end()) {
        return found->second;
    }
    if (kind == PermissionKind::DeviceList) {
        for (const PermissionKind capture : {PermissionKind::Camera, PermissionKind::Microphone,
                                             PermissionKind::CameraAndMicrophone}) {
            // Only an allowed capture counts; a refusal or a missing answer moves on to the next
            // kind. The recursion ends here, as none of these kinds is DeviceList.
            if (answerFor(origin, capture) == true) {
                return true;
            }
        }
    }
    return std::nullopt;
}

void PermissionAnswers::remember(const std::string& origin, PermissionKind kind, bool allowed) {
    answers_[{origin, kind}] = allowed;
}

std::optional<AskingSite> askingSite(const std::string& documentAddress) {
    auto url = parseAbsoluteUrl(documentAddress);
    if (url && url->scheme == "blob") {
        url = parseAbsoluteUrl(std::string_view(documentAddress).substr(std::size("blob:") - 1));
        if (url && url->scheme == "blob") {
            return std::nullopt;
        }
    }
    if (!url || url->host.empty() || url->scheme == "file") {
        return std::nullopt;
    }
    // https with port 443 gives the same origin as https without a port, while 8443 stays in it.
    const bool defaultPort = !url->port || (url->scheme == "http" && *url->port == 80) ||
                             (url->scheme == "https" && *url->port == 443);
    const std::string hostAndPort =
        defaultPort ? url->host : url->host + ":" + std::to_string(*url->port);
    const std::string origin = url->scheme + "://" + hostAndPort;
    std::string shown = hostAndPort;
    if (url->scheme != "http" && url->scheme != "https") {
        shown = origin;
    }
    return AskingSite{origin, shown};
}

} // namespace vimlo
