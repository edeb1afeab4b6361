#include "host_ui/gtk/webview_conveniences.h"

#include "host_ui/gtk/page_site.h"
#include "host_ui/gtk/permission_request.h"

namespace vimlo {
namespace {

UserActivation::Clock::time_point now() {
    return UserActivation::Clock::now();
}

} // namespace

WebviewConveniences::WebviewConveniences(WebKitWebView* view, GtkWindow* window,
                                         UiLanguage language, std::function<void()> pageWanted)
    : view_(view), window_(window), context_(webkit_web_view_get_context(view)),
      language_(language), pageWanted_(std::move(pageWanted)),
      frame_(GObjectPtr<GtkWidget>::sink(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0))),
      pages_(gtk_stack_new()), links_(view, window, questions_), find_(view, language),
      printing_(view, window), stopped_(language, [this] { reload(); }), downloads_(language),
      questions_(language), history_(view, [this](Convenience convenience) { run(convenience); }),
      stuckBar_(
          language,
          [this] {
              unresponsive_.userWaits(std::chrono::steady_clock::now());
              showWhetherStuck();
          },
          [this] { run(Convenience::Reload); }),
      dialogs_(
          window, view, language,
          [](GdkEventKey* event) { return convenienceFor(keyPressOf(event)); },
          [this](Convenience convenience) { run(convenience); }) {
    gtk_stack_add_named(GTK_STACK(pages_), GTK_WIDGET(view), "page");
    gtk_stack_add_named(GTK_STACK(pages_), stopped_.widget(), "stopped");
    // The questions lie over the page: a bar that appears never moves what is under the
    // pointer, and never makes the window larger.
    GtkWidget* overlay = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(overlay), pages_);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), questions_.widget());
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), stuckBar_.widget());
    // As wide as the page and as tall as the questions need at that width: left to itself,
    // the overlay measures wrapped text at its narrowest and leaves a band below the bars.
    connections_.emplace_back(
        overlay, "get-child-position",
        [](GtkOverlay* over, GtkWidget* child, GdkRectangle* place) -> gboolean {
            place->x = 0;
            place->width = gtk_widget_get_allocated_width(GTK_WIDGET(over));
            gtk_widget_get_preferred_height_for_width(child, place->width, nullptr, &place->height);
            // The questions at the top, the bar of a page that does not respond at the foot.
            place->y = gtk_widget_get_valign(child) == GTK_ALIGN_END
                           ? gtk_widget_get_allocated_height(GTK_WIDGET(over)) - place->height
                           : 0;
            return TRUE;
        });
    gtk_box_pack_start(GTK_BOX(frame_.get()), find_.widget(), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(frame_.get()), overlay, TRUE, TRUE, 0);
    gtk_box_pack_end(GTK_BOX(frame_.get()), downloads_.widget(), FALSE, FALSE, 0);

    // The engine hands back a Tab that left the page after it has already moved the focus
    // out of the page for it: the window would move it a second time, past the first
    // control after the page (or before it, with Shift).
    windowConnections_.emplace_back(
        window_, "key-press-event", [this](GtkWidget*, GdkEventKey* event) -> gboolean {
            return pageTabs_.movedForThePage(event, gtk_widget_has_focus(GTK_WIDGET(view_)));
        });
    // After the window's own handler, which gives the page the key first: the engine hands
    // back only the keys the page did not take.
    windowConnections_.emplace_back(window_, "key-press-event", this, &WebviewConveniences::onKey,
                                    SignalStage::afterDefault);
    windowConnections_.emplace_back(window_, "destroy", this, &WebviewConveniences::onWindowGone);
    // Before the engine's handlers: what the user does in the page is what lets the page's
    // own requests through as the user's.
    connections_.emplace_back(view_, "button-press-event",
                              [this](GtkWidget*, GdkEventButton* press) -> gboolean {
                                  activation_.inputSeen(now());
                                  // The mouse's own back and forward buttons.
                                  if (press->button == 8) {
                                      run(Convenience::Back);
                                  } else if (press->button == 9) {
                                      run(Convenience::Forward);
                                  }
                                  return FALSE;
                              });
    connections_.emplace_back(view_, "key-press-event", this, &WebviewConveniences::onViewKey);
    connections_.emplace_back(view_, "notify::is-web-process-responsive", this,
                              &WebviewConveniences::onResponsiveChanged);
    // Each click or key in the page may hand one link to another program.
    for (const char* input : {"button-press-event", "key-press-event"}) {
        connections_.emplace_back(view_, input, [this](GtkWidget*, GdkEvent*) -> gboolean {
            links_.inputSeen();
            return FALSE;
        });
    }
    connections_.emplace_back(view_, "print", this, &WebviewConveniences::onPrint);
    connections_.emplace_back(view_, "permission-request", this,
                              &WebviewConveniences::onPermission);
    connections_.emplace_back(view_, "load-changed", this, &WebviewConveniences::onLoadChanged);
    connections_.emplace_back(view_, "web-process-terminated", this,
                              &WebviewConveniences::onProcessGone);
    connections_.emplace_back(view_, "destroy", this, &WebviewConveniences::onViewGone);
    connections_.emplace_back(context_, "download-started", this,
                              &WebviewConveniences::onDownloadStarted);
}

WebviewConveniences::~WebviewConveniences() {
    windowConnections_.clear();
    connections_.clear();
}

void WebviewConveniences::run(Convenience convenience) {
    const bool loads = convenience == Convenience::Reload ||
                       convenience == Convenience::ReloadBypassingCache ||
                       convenience == Convenience::Back || convenience == Convenience::Forward;
    if (loads && unresponsive_.stuck()) {
        // The stuck process would never start the load: it is ended, and the load starts a
        // new one.
        webkit_web_view_terminate_web_process(view_);
        pageAnswers();
    }
    switch (convenience) {
    case Convenience::Find:
        find_.open();
        break;
    case Convenience::FindNext:
        find_.step(true);
        break;
    case Convenience::FindPrevious:
        find_.step(false);
        break;
    case Convenience::Print:
        printing_.userAsks();
        break;
    case Convenience::Reload:
        reload();
        break;
    case Convenience::ReloadBypassingCache:
        webkit_web_view_reload_bypass_cache(view_);
        break;
    case Convenience::Back:
        webkit_web_view_go_back(view_);
        break;
    case Convenience::Forward:
        webkit_web_view_go_forward(view_);
        break;
    case Convenience::None:
        break;
    }
}

void WebviewConveniences::reload() {
    // The engine starts a new web process for a page whose process has ended.
    webkit_web_view_reload(view_);
}

void WebviewConveniences::pageAnswers() {
    unresponsive_.responsive();
    showWhetherStuck();
}

void WebviewConveniences::showWhetherStuck() {
    const auto now = std::chrono::steady_clock::now();
    if (unresponsive_.barShown(now)) {
        stuckBar_.show();
    } else {
        stuckBar_.hide();
    }
    stuckCheck_.cancel();
    if (const auto next = unresponsive_.nextChange(now)) {
        stuckCheck_ = Timeout(std::chrono::ceil<std::chrono::milliseconds>(*next - now),
                              [this] { showWhetherStuck(); });
    }
}

void WebviewConveniences::onResponsiveChanged(WebKitWebView*, GParamSpec*) {
    if (webkit_web_view_get_is_web_process_responsive(view_)) {
        unresponsive_.responsive();
    } else {
        unresponsive_.unresponsive(std::chrono::steady_clock::now());
    }
    showWhetherStuck();
}

void WebviewConveniences::pageStopped() {
    pageAnswers();
    // What the page had open goes with it.
    questions_.pageGone();
    printing_.documentChanged();
    gtk_widget_show(stopped_.widget());
    gtk_stack_set_visible_child_name(GTK_STACK(pages_), "stopped");
    stopped_.focus();
}

void WebviewConveniences::pageCommitted() {
    questions_.pageGone();
    printing_.documentChanged();
    if (gtk_widget_get_visible(stopped_.widget())) {
        gtk_stack_set_visible_child_name(GTK_STACK(pages_), "page");
        // Hidden, so that a web view that goes leaves the window empty, not this page.
        gtk_widget_hide(stopped_.widget());
        gtk_widget_grab_focus(GTK_WIDGET(view_));
    }
}

void WebviewConveniences::askForPermission(WebKitPermissionRequest* request) {
    const auto site = askingSiteOf(view_);
    if (!site) {
        settlePermission(request, false);
        return;
    }
    questions_.ask(questionFor(request, *site),
                   [held = GObjectPtr<WebKitPermissionRequest>::retain(request)](bool allowed) {
                       settlePermission(held.get(), allowed);
                   });
}

void WebviewConveniences::downloadStarted(WebKitDownload* download) {
    const bool byTheUser = activation_.consume(now());
    const auto site = askingSiteOf(view_);
    if (!site) {
        if (byTheUser) {
            downloads_.add(download);
        } else {
            webkit_download_cancel(download);
        }
        return;
    }
    switch (downloadStarts_.decide(site->origin, byTheUser, questions_.answers())) {
    case DownloadStart::Go:
        downloads_.add(download);
        break;
    case DownloadStart::Refuse:
        webkit_download_cancel(download);
        break;
    case DownloadStart::Ask:
        if (DownloadBar::Release release = downloads_.addWaiting(download)) {
            questions_.ask(permissionQuestionFor(*site, PermissionKind::AutomaticDownloads),
                           std::move(release));
        }
        break;
    }
}

gboolean WebviewConveniences::onViewKey(GtkWidget*, GdkEventKey* event) {
    activation_.inputSeen(now());
    pageTabs_.pageGiven(event);
    // A page that does not respond would never hand the key back: the program's keys do not
    // wait for it.
    if (unresponsive_.stuck()) {
        const Convenience convenience = convenienceFor(keyPressOf(event));
        if (convenience != Convenience::None) {
            run(convenience);
            return TRUE;
        }
    }
    return FALSE;
}

gboolean WebviewConveniences::onKey(GtkWidget*, GdkEventKey* event) {
    const Convenience convenience = convenienceFor(keyPressOf(event));
    if (!viewAlive_) {
        // The page closed its web view: a reload asks for the first page in a new one.
        if (convenience == Convenience::Reload ||
            convenience == Convenience::ReloadBypassingCache) {
            pageWanted_();
            return TRUE;
        }
        return FALSE;
    }
    // Back and forward come from the page's side once it left them (the engine keeps every
    // arrow key for scrolling and hands none back).
    if (convenience == Convenience::None || convenience == Convenience::Back ||
        convenience == Convenience::Forward) {
        return FALSE;
    }
    run(convenience);
    return TRUE;
}

gboolean WebviewConveniences::onPrint(WebKitWebView*, WebKitPrintOperation*) {
    printing_.pageAsks(activation_.consume(now()));
    return TRUE; // answered here: the engine shows no dialog of its own
}

gboolean WebviewConveniences::onPermission(WebKitWebView*, WebKitPermissionRequest* request) {
    askForPermission(request);
    return TRUE;
}

bool WebviewConveniences::decidePolicy(WebKitPolicyDecision* decision,
                                       WebKitPolicyDecisionType type) {
    return links_.decide(decision, type);
}

void WebviewConveniences::onLoadChanged(WebKitWebView*, WebKitLoadEvent event) {
    if (event == WEBKIT_LOAD_COMMITTED) {
        pageCommitted();
    }
}

void WebviewConveniences::onProcessGone(WebKitWebView*, WebKitWebProcessTerminationReason reason) {
    // The program itself ending the process (when the web view goes) is no page stopping.
    if (reason != WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
        pageStopped();
    }
}

void WebviewConveniences::onDownloadStarted(WebKitWebContext*, WebKitDownload* download) {
    if (webkit_download_get_web_view(download) == view_) {
        downloadStarted(download);
    }
}

void WebviewConveniences::onViewGone(GtkWidget*) {
    viewAlive_ = false;
    questions_.pageGone();
    printing_.documentChanged();
    find_.detach();
}

void WebviewConveniences::onWindowGone(GtkWidget*) {
    windowConnections_.clear();
    window_ = nullptr;
    links_.windowGone();
    onViewGone(nullptr);
}

} // namespace vimlo
