/*
 * Turns each WebKit permission request into a kind and an origin key, then settles it from a
 * remembered answer, joins it to an open question with the same key and kind, or shows a new info
 * bar. A click on a bar goes through answer(), which remembers the choice, and close(), which
 * settles all requests the bar collected. When the page goes, close() runs alone, so those
 * refusals are not remembered.
 */
#include "webview/webkitgtk/permission_prompts.h"

#include <vector>

#include "platform/posix/gobject_ptr.h"
#include "webview/webkitgtk/text_direction.h"

namespace vimlo {
namespace {

// Positive, because GTK keeps the negative response ids for itself.
enum Response { AllowResponse = 1, BlockResponse = 2 };

// Tests the request's type; a type not listed becomes Other and is still asked about.
PermissionKind kindOf(WebKitPermissionRequest* request) {
    if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) {
        return PermissionKind::Notifications;
    }
    if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) {
        return PermissionKind::Location;
    }
    if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
        auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
        // Tested first, since screen capture comes as a user media request too. After it, audio
        // with video gives CameraAndMicrophone, video alone Camera, and whatever is left
        // Microphone.
        if (webkit_user_media_permission_is_for_display_device(media)) {
            return PermissionKind::Screen;
        }
        const bool audio = webkit_user_media_permission_is_for_audio_device(media);
        const bool video = webkit_user_media_permission_is_for_video_device(media);
        if (audio && video) {
            return PermissionKind::CameraAndMicrophone;
        }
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
    return PermissionKind::Other;
}

void settle(WebKitPermissionRequest* request, bool allowed) {
    if (allowed) {
        webkit_permission_request_allow(request);
    } else {
        webkit_permission_request_deny(request);
    }
}

} // namespace

// Lives on the heap behind a unique_ptr, so its address stays fixed and can serve as the signal
// handler's data until close() frees it.
struct PermissionPrompts::Prompt {
    PermissionPrompts* owner;
    // The requests this question answers: a page asking again while it is open gets no
    // second bar.
    std::vector<GObjectPtr<WebKitPermissionRequest>> requests;
    // The key answers are held by; for site data it also carries the requesting domain.
    std::string origin;
    PermissionKind kind;
    GObjectPtr<GtkWidget> bar;
};

PermissionPrompts::PermissionPrompts(WebKitWebView* view, UiLanguage language)
    : view_(view), language_(language),
      box_(GTK_WIDGET(g_object_ref_sink(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)))) {
    // Keeps a show_all on the window from showing the empty box; ask() shows it when there is a
    // question.
    gtk_widget_set_no_show_all(box_, TRUE);
}

PermissionPrompts::~PermissionPrompts() {
    // Before the box is released, as closing the last prompt still hides it.
    pageGone();
    g_object_unref(box_);
}

void PermissionPrompts::ask(WebKitPermissionRequest* request) {
    const char* address = view_ ? webkit_web_view_get_uri(view_) : nullptr;
    const AskingSite page = askingSite(address ? address : "");
    const PermissionKind kind = kindOf(request);
    std::string origin = page.origin;
    std::string shown = page.shown;
    std::string embedder;
    if (kind == PermissionKind::SiteData) {
        auto* access = WEBKIT_WEBSITE_DATA_ACCESS_PERMISSION_REQUEST(request);
        shown = webkit_website_data_access_permission_request_get_requesting_domain(access);
        embedder = webkit_website_data_access_permission_request_get_current_domain(access);
        // Origin A with requesting domain B gives the key "A B", so an answer for B does not cover
        // another domain embedded in the same page.
        origin += " " + shown;
    }
    // Tests whether there is an answer, not what it is: a remembered Block is present and holds
    // false, so the request is refused without a bar.
    if (const auto known = answers_.answerFor(origin, kind)) {
        settle(request, *known);
        return;
    }
    for (const auto& open : prompts_) {
        if (open->origin == origin && open->kind == kind) {
            open->requests.push_back(GObjectPtr<WebKitPermissionRequest>::retain(request));
            return;
        }
    }

    auto prompt = std::make_unique<Prompt>();
    prompt->owner = this;
    // The reference keeps the request alive after this call returns, until the user answers or the
    // page goes.
    prompt->requests.push_back(GObjectPtr<WebKitPermissionRequest>::retain(request));
    prompt->origin = origin;
    prompt->kind = kind;
    prompt->bar = GObjectPtr<GtkWidget>(GTK_WIDGET(g_object_ref_sink(gtk_info_bar_new())));
    GtkInfoBar* bar = GTK_INFO_BAR(prompt->bar.get());
    gtk_info_bar_set_message_type(bar, GTK_MESSAGE_QUESTION);
    GtkWidget* question =
        gtk_label_new(permissionQuestion(kind, shown, embedder, language_).c_str());
    gtk_label_set_line_wrap(GTK_LABEL(question), TRUE);
    gtk_label_set_xalign(GTK_LABEL(question), 0);
    gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(bar)), question);
    // Neither button takes the focus: a key meant for the page must not answer.
    for (const auto& [text, response] :
         {std::pair{UiText::Allow, AllowResponse}, std::pair{UiText::Block, BlockResponse}}) {
        GtkWidget* button = gtk_info_bar_add_button(bar, uiText(text, language_), response);
        gtk_widget_set_focus_on_click(button, FALSE);
    }
    g_signal_connect(bar, "response", G_CALLBACK(+[](GtkInfoBar*, gint response, gpointer data) {
                         auto* answered = static_cast<Prompt*>(data);
                         // Any response other than Allow counts as a refusal.
                         answered->owner->answer(answered, response == AllowResponse);
                     }),
                     prompt.get());
    applyTextDirection(prompt->bar.get(), language_);
    gtk_box_pack_start(GTK_BOX(box_), prompt->bar.get(), FALSE, FALSE, 0);
    gtk_widget_show_all(prompt->bar.get());
    // Needed apart from the bar's show_all, because the box is hidden whenever no question is
    // open.
    gtk_widget_show(box_);
    prompts_.push_back(std::move(prompt));
}

void PermissionPrompts::answer(Prompt* prompt, bool allowed) {
    // Remembered first: close() frees the prompt whose origin and kind are read here.
    answers_.remember(prompt->origin, prompt->kind, allowed);
    close(prompt, allowed);
}

void PermissionPrompts::pageGone() {
    // Each close() removes its prompt from the list, so the loop takes the front one until none is
    // left.
    while (!prompts_.empty()) {
        close(prompts_.front().get(), false);
    }
}

void PermissionPrompts::close(Prompt* prompt, bool allowed) {
    for (const auto& request : prompt->requests) {
        settle(request.get(), allowed);
    }
    // Disconnected before the widget is destroyed, so no response can reach a prompt that is on
    // its way out.
    g_signal_handlers_disconnect_by_data(prompt->bar.get(), prompt);
    gtk_widget_destroy(prompt->bar.get());
    // Frees the prompt and its references to the requests; `prompt` must not be used after this.
    prompts_.remove_if([prompt](const auto& held) { return held.get() == prompt; });
    if (prompts_.empty()) {
        gtk_widget_hide(box_);
    }
}

} // namespace vimlo
