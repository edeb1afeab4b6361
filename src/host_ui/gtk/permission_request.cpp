/*
 * Translates a WebKit permission request into a question for the user, and the answer back into
 * allow or deny. kindOf() sorts the request by its GObject type; questionFor() builds the question
 * from that kind and the site, and fills in the domains for site data. No reference to the request
 * is taken here, so a caller that settles it later must keep it alive.
 */
#include "host_ui/gtk/permission_request.h"

namespace vimlo {
namespace {

PermissionKind kindOf(WebKitPermissionRequest* request) {
    if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) {
        return PermissionKind::Notifications;
    }
    if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) {
        return PermissionKind::Location;
    }
    if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
        auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
        // Tested before audio and video, whose combinations below have no result for a screen.
        if (webkit_user_media_permission_is_for_display_device(media)) {
            return PermissionKind::Screen;
        }
        const bool audio = webkit_user_media_permission_is_for_audio_device(media);
        const bool video = webkit_user_media_permission_is_for_video_device(media);
        if (audio && video) {
            return PermissionKind::CameraAndMicrophone;
        }
        // Video alone gives Camera; audio alone, or neither, gives Microphone.
        return video ? PermissionKind::Camera : PermissionKind::Microphone;
    }
    if (WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request)) {
        return PermissionKind::DeviceList;
    }
    if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request)) {
        return PermissionKind::Clipboard;
    }
    if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(request)) {
        return PermissionKind::PointerLock;
    }
    if (WEBKIT_IS_MEDIA_KEY_SYSTEM_PERMISSION_REQUEST(request)) {
        return PermissionKind::ProtectedMedia;
    }
    if (WEBKIT_IS_WEBSITE_DATA_ACCESS_PERMISSION_REQUEST(request)) {
        return PermissionKind::SiteData;
    }
    if (WEBKIT_IS_INSTALL_MISSING_MEDIA_PLUGINS_PERMISSION_REQUEST(request)) {
        return PermissionKind::MediaPlugins;
    }
    // A request type not listed above still gets a kind, and so a question.
    return PermissionKind::Other;
}

} // namespace

Question questionFor(WebKitPermissionRequest* request, const AskingSite& site) {
    Question question = permissionQuestionFor(site, kindOf(request));
    if (question.kind == PermissionKind::SiteData) {
        // The engine names both domains: the embedded one that asks, and the page's.
        auto* access = WEBKIT_WEBSITE_DATA_ACCESS_PERMISSION_REQUEST(request);
        question.site = webkit_website_data_access_permission_request_get_requesting_domain(access);
        question.otherSite =
            webkit_website_data_access_permission_request_get_current_domain(access);
        // Uses the requesting domain set just above, so that an answer given for one embedded site
        // is not reused for another on the same page: a key "K" becomes "K video.example".
        question.key += " " + question.site;
    }
    return question;
}

// `allowed` means the same as in QuestionBars::Settle, where a question left unanswered when its
// page goes arrives as false.
void settlePermission(WebKitPermissionRequest* request, bool allowed) {
    if (allowed) {
        webkit_permission_request_allow(request);
    } else {
        webkit_permission_request_deny(request);
    }
}

} // namespace vimlo
