/*
 * Plays the browser engine's side of a web view without rendering anything: host calls arrive
 * through a COM-style function table, and scenario steps raise events back into the host's
 * registered handlers. Loads and scripts asked for by the host are posted to the UI loop, so a
 * call returns before its effect, and the posted task looks at the closed state again. A
 * navigation is first started, then either committed as a new document or ended without one; in
 * between, scripts are held back. A stuck page or an open leave-page question makes scripts wait
 * in a second queue. What happens is written to the log through record.
 */
#include "webview.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "event_args.h"
#include "held_completions.h"
#include "scenario.h"
#include "settings.h"
#include "ui_thread.h"
#include "web_resource.h"

namespace vimlo::stand_in {
namespace {

// A plain pointer to the web view made last, holding no reference. When that one is destroyed this
// becomes null, even if older web views are still alive.
WebView* current = nullptr;
// Every web view alive: the browser process's exit is reported to each.
std::vector<WebView*> webviews;
int webviewsMade = 0;
// Whether the service answers a probe of the host's unreachable page.
bool serviceAnswers = false;
// Where the engine puts a document it was given as a string.
constexpr const char* stringPageAddress = "about:blank";

// The value of the first attribute `name` in `html`, its character references undone.
std::string attribute(const std::string& html, const std::string& name) {
    // The search includes the equals sign and the opening quote, so an attribute written with
    // single quotes or spaces around the sign is not found and gives an empty string.
    const std::size_t start = html.find(name + "=\"");
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t from = start + name.size() + 2;
    // Without a closing quote find returns npos, and the oversized count makes substr take the
    // rest of the text.
    const std::string raw = html.substr(from, html.find('"', from) - from);
    constexpr std::pair<std::string_view, char> references[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string value;
    // One pass from left to right, and text already produced is not looked at again: "a=1&amp;b=2"
    // becomes "a=1&b=2", while "&amp;lt;" becomes "&lt;" and not "<". An unknown reference is
    // copied character by character.
    for (std::size_t at = 0; at < raw.size();) {
        bool replaced = false;
        for (const auto& [reference, character] : references) {
            if (raw.compare(at, reference.size(), reference) == 0) {
                value += character;
                at += reference.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            value += raw[at++];
        }
    }
    return value;
}

// The events the host may register for, by the slot of their add_ method.
constexpr std::pair<std::size_t, const char*> eventSlots[] = {
    {7, "NavigationStarting"},
    {9, "ContentLoading"},
    {11, "SourceChanged"},
    {13, "HistoryChanged"},
    {15, "NavigationCompleted"},
    {17, "FrameNavigationStarting"},
    {19, "FrameNavigationCompleted"},
    {21, "ScriptDialogOpening"},
    {23, "PermissionRequested"},
    {25, "ProcessFailed"},
    {34, "WebMessageReceived"},
    {44, "NewWindowRequested"},
    {46, "DocumentTitleChanged"},
    {52, "ContainsFullScreenElementChanged"},
    {55, "WebResourceRequested"},
    {59, "WindowCloseRequested"},
    {61, "WebResourceResponseReceived"},
    {64, "DOMContentLoaded"},
};

// These slot numbers are also the keys of the event lists. The constructor makes a list for each
// entry of eventSlots, so an event raised through one of these constants needs its entry there as
// well.
constexpr std::size_t navigationStarting = 7;
constexpr std::size_t processFailed = 25;
constexpr std::size_t contentLoading = 9;
constexpr std::size_t navigationCompleted = 15;
// Unlike its neighbours this is no slot but the error status that NavigationCompleted carries for
// a superseded navigation.
constexpr int operationCanceled = 14;
constexpr std::size_t frameNavigationStarting = 17;
constexpr std::size_t webMessageReceived = 34;
constexpr std::size_t newWindowRequested = 44;
constexpr std::size_t documentTitleChanged = 46;
constexpr std::size_t fullScreenChanged = 52;
constexpr std::size_t webResourceRequested = 55;
constexpr std::size_t windowCloseRequested = 59;

// What the filter without source kinds covers: the main frame and frames of its origin.
constexpr UINT32 oldFilterKinds = 0;

// Filter patterns: "*" stands for any run of characters.
bool wildcardMatch(std::string_view pattern, std::string_view text) {
    // The match covers the whole text: once the pattern is used up, nothing of the text may be
    // left. Comparison is case-sensitive, and characters other than the star stand for themselves.
    if (pattern.empty()) {
        return text.empty();
    }
    if (pattern.front() == '*') {
        for (std::size_t skip = 0; skip <= text.size(); ++skip) {
            if (wildcardMatch(pattern.substr(1), text.substr(skip))) {
                return true;
            }
        }
        return false;
    }
    return !text.empty() && pattern.front() == text.front() &&
           wildcardMatch(pattern.substr(1), text.substr(1));
}

// Pads to eight digits, so 5 gives "0x00000005"; that is ten characters and the terminator, which
// fit the buffer.
std::string hex(UINT32 value) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08x", value);
    return text;
}

// An object the host gets as an event argument: ours until the handlers have returned.
template <typename Args> struct Owned {
    // The destructor gives up one reference and copying the struct adds none, so an instance must
    // stay the single owner in its scope.
    Args* args;
    ~Owned() { args->release(); }
    void* face() const { return args->face(); }
};

} // namespace

WebView* currentWebView() {
    return current;
}

void setServiceAnswers(bool answers) {
    serviceAnswers = answers;
}

// Takes a reference on the environment, which outlives this call through it, and makes its own
// settings and profile. The destructor gives up all three. Ids count from 1 in the order of
// creation.
WebView::WebView(ComObject* environment, std::string profilePath, bool inPrivate)
    : ComObject("WebView", vtable(), offeredVersions("webview", webviewChain)),
      environment_(environment), settings_(new Settings()),
      profile_(new Profile(std::move(profilePath), inPrivate)), id_(++webviewsMade) {
    environment_->addRef();
    for (const auto& [slot, name] : eventSlots) {
        events_.emplace(slot, EventList(name));
    }
    current = this;
    webviews.push_back(this);
}

WebView::~WebView() {
    if (current == this) {
        current = nullptr;
    }
    std::erase(webviews, this);
    settings_->release();
    profile_->release();
    environment_->release();
}

// Dropping the handlers means that an event raised later reaches nobody. The object itself lives
// on until its last reference goes, and tasks already posted find closed_ set and skip their work.
// A second call does not log the stuck process again.
void WebView::close() {
    if (stuck_ && !closed_) {
        record("the stuck render process of document " + std::to_string(document_) +
               " ended with its web view");
    }
    closed_ = true;
    for (auto& [slot, list] : events_) {
        list.clear();
    }
}

// The thread is checked first, so a call from another thread is refused for that reason even when
// the web view is closed, and closed_ is not read there.
HRESULT WebView::refuseWhenClosed(const char* call) const {
    if (!onUiThread()) {
        return refuseWrongThread(call);
    }
    if (closed_) {
        record(std::string(call) + " refused: the controller is closed");
        return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    }
    return S_OK;
}

bool WebView::filtered(const std::string& uri, int context, RequestSource source) const {
    // One bit for each group of sources: 1 for the main frame and both sorts of frame, 2 for
    // shared workers, 4 for service workers. A filter with kinds 5 therefore sees a service worker
    // (5 & 4 = 4) but not a shared worker (5 & 2 = 0).
    const UINT32 kind = source == RequestSource::SharedWorker    ? 2
                        : source == RequestSource::ServiceWorker ? 4
                                                                 : 1;
    for (const Filter& filter : filters_) {
        // Context 0 in a filter stands for all contexts; another value has to equal the request's
        // own.
        if ((filter.context != 0 && filter.context != context) ||
            !wildcardMatch(filter.pattern, uri)) {
            continue;
        }
        // A cross-origin frame shows the difference between the two sorts of filter: it has bit 1
        // and passes a filter with kinds 1, but the old sort leaves it out. One filter that sees
        // the request is enough.
        const bool seen =
            filter.kinds == oldFilterKinds
                ? source == RequestSource::MainFrame || source == RequestSource::SameOriginFrame
                : (filter.kinds & kind) != 0;
        if (seen) {
            return true;
        }
    }
    return false;
}

void WebView::raiseRequest(const std::string& method, const std::string& uri, HeaderList headers,
                           std::string body, ContentMode contentMode, int context,
                           RequestSource source) {
    // The number is used up even if no filter matches, so the ids in the log follow the order of
    // requests and not of events.
    const int id = ++lastRequestId_;
    if (closed_ || !filtered(uri, context, source)) {
        record("request " + std::to_string(id) + " " + method + " " + uri +
               " matches no filter: it goes on to the network");
        return;
    }
    record("request " + std::to_string(id) + " " + method + " " + uri + " raised");
    auto* request =
        new ResourceRequest(id, uri, method, std::move(headers), std::move(body), contentMode);
    const Owned<ResourceRequestedArgs> args{new ResourceRequestedArgs(id, request, context)};
    // Gives up the reference from creation; from here the request depends on the one held by the
    // event arguments.
    request->release();
    event(webResourceRequested).raise(face(), args.face());
    // Has to follow the raise: it marks the point from which the answer may be taken, at once or
    // when the last open deferral completes.
    args.args->handlersReturned();
}

void WebView::raiseNavigation(const std::string& uri) {
    if (startNavigation(uri)) {
        commitNavigation();
    }
}

// Asks the host through NavigationStarting and returns false if it cancels. A cancelled navigation
// has used up an id but never enters underWay_, so it gets no NavigationCompleted and the shown
// document stays.
bool WebView::startNavigation(const std::string& uri) {
    const UINT64 id = ++lastNavigationId_;
    const Owned<NavigationStartingArgs> starting{new NavigationStartingArgs(uri, id)};
    event(navigationStarting).raise(face(), starting.face());
    if (starting.args->cancelled()) {
        record("navigation " + std::to_string(id) + " cancelled by the host");
        return false;
    }
    underWay_.emplace_back(id, uri);
    return true;
}

// The new document replaces the last one: ContentLoading, the scripts held for it, then
// NavigationCompleted; then the ends of the navigations it superseded.
void WebView::commitNavigation() {
    if (underWay_.empty()) {
        record("scenario: no navigation is under way");
        return;
    }
    // The newest navigation wins. With 3, 4 and 5 under way, 5 becomes the document, and
    // afterwards 3 and then 4 end as superseded.
    const auto [id, uri] = underWay_.back();
    underWay_.pop_back();
    // Emptying underWay_ here is what lets the held scripts run further down, since runScript
    // would put them back while a navigation is listed.
    std::vector<std::pair<UINT64, std::string>> superseded = std::exchange(underWay_, {});
    source_ = uri;
    // The string is used up by one load. A later load of about:blank, such as a reload, finds
    // nothing and leaves html_ empty.
    html_ = uri == stringPageAddress ? std::exchange(nextHtml_, {}) : std::string();
    ++document_;
    // These flags belong to a document, not to the web view, so the new one starts without a
    // handler, an interaction or a hang.
    beforeUnloadAsks_ = false;
    interacted_ = false;
    stuck_ = false;
    record("document " + std::to_string(document_) + " is " + source_);
    const Owned<ContentLoadingArgs> loading{new ContentLoadingArgs(id)};
    event(contentLoading).raise(face(), loading.face());
    // The list is taken out before the loop, so a script that is held again goes to a fresh list
    // and does not disturb the iteration.
    for (const auto& [script, completion] : std::exchange(heldScripts_, {})) {
        runScript(script, completion);
    }
    const Owned<NavigationCompletedArgs> completed{new NavigationCompletedArgs(id, true, 0, 200)};
    event(navigationCompleted).raise(face(), completed.face());
    record("navigation " + std::to_string(id) + " to " + source_ + " completed");
    underWay_ = std::move(superseded);
    while (!underWay_.empty()) {
        endNavigation(true, operationCanceled, "superseded");
    }
}

// Ends the first or the last entry of underWay_ with a failed NavigationCompleted. The document
// number and source stay, because nothing was loaded. A download reports HTTP status 200 although
// it counts as failed; other reasons report 0.
void WebView::endNavigation(bool oldest, int status, const std::string& why) {
    if (underWay_.empty()) {
        record("scenario: no navigation is under way");
        return;
    }
    const auto at = oldest ? underWay_.begin() : underWay_.end() - 1;
    // Copied, because the erase that follows invalidates the entry while its id and address are
    // still needed for the event and the log.
    const auto [id, uri] = *at;
    underWay_.erase(at);
    const Owned<NavigationCompletedArgs> ended{
        new NavigationCompletedArgs(id, false, status, why == "download" ? 200 : 0)};
    event(navigationCompleted).raise(face(), ended.face());
    record("navigation " + std::to_string(id) + " to " + uri + " ended without a document (" + why +
           ", status " + std::to_string(status) + ")");
    // With nothing under way the held scripts run in the document that stays.
    if (underWay_.empty()) {
        for (const auto& [script, completion] : std::exchange(heldScripts_, {})) {
            runScript(script, completion);
        }
    }
}

// Runs the script, or queues it with its completion. A navigation under way is checked first and
// sends it to heldScripts_, for whichever document is shown afterwards; a stuck page or open
// question sends it to waitingScripts_. The host's completion is not called while a script is
// queued.
void WebView::runScript(const std::string& script, const HostObject& completion) {
    if (!underWay_.empty()) {
        heldScripts_.emplace_back(script, completion);
        return;
    }
    if (stuck_ || questionOpen_) {
        record(std::string("script waits in document ") + std::to_string(document_) +
               (stuck_ ? " (stuck): " : " (question open): ") + escaped(script));
        waitingScripts_.emplace_back(script, completion);
        return;
    }
    record("script ran in document " + std::to_string(document_) + ": " + escaped(script));
    // Nothing is evaluated, so success with the JSON text "null" is the result of each script.
    // Slot 3 is the first one after the three of IUnknown.
    completion.call(3, S_OK, L"null");
    // Of all scripts just this exact text has an effect, and only on a page loaded from a string.
    if (script == "retryWhenAnswered(false)" && !html_.empty()) {
        probeFromHostPage();
    }
}

void WebView::raiseBrowserProcessFailed() {
    record("browser process ended");
    // Loops over a copy, so a web view made by a handler does not invalidate the iteration; it is
    // not told of this exit. closed_ is read at each turn, which skips a web view that an earlier
    // handler closed.
    for (WebView* webview : std::vector(webviews)) {
        if (!webview->closed_) {
            webview->raiseProcessFailed(0);
        }
    }
}

// Kind 2 is a hanging render process, 1 one that ended, and the rest are treated as the browser's
// exit. Only kind 1 changes the page state, and it does so before the event, so handlers already
// meet the error page.
void WebView::raiseProcessFailed(int kind) {
    if (kind == 2) {
        record("render process of document " + std::to_string(document_) + " unresponsive");
    } else if (kind == 1) {
        record("render process ended: the error page shows");
    } else {
        record("ProcessFailed(browser) raised to web view " + std::to_string(id_));
    }
    if (kind == 1) {
        // Navigations under way vanish without a NavigationCompleted.
        underWay_.clear();
        ++document_;
        // The error page: no handler, no question, and the gone page's scripts never run.
        beforeUnloadAsks_ = false;
        interacted_ = false;
        stuck_ = false;
        questionOpen_ = false;
        waitingScripts_.clear();
    }
    const Owned<ProcessFailedArgs> args{new ProcessFailedArgs(kind)};
    event(processFailed).raise(face(), args.face());
}

// FrameNavigationStarting for a frame of the page; the page's own address stays.
void WebView::raiseFrameNavigation(const std::string& uri) {
    // Draws from the same counter as page navigations, so ids stay distinct across both. The
    // navigation is not entered in underWay_ and therefore holds back no scripts.
    const UINT64 id = ++lastNavigationId_;
    const Owned<NavigationStartingArgs> starting{new NavigationStartingArgs(uri, id)};
    event(frameNavigationStarting).raise(face(), starting.face());
    record("frame navigation " + std::to_string(id) + " to " + uri +
           (starting.args->cancelled() ? " cancelled by the host" : " allowed"));
}

void WebView::raiseMessage(const std::string& source, const std::string& text) {
    const Owned<MessageArgs> args{new MessageArgs(source, text)};
    event(webMessageReceived).raise(face(), args.face());
}

void WebView::raiseNewWindow(const std::string& uri) {
    const Owned<NewWindowArgs> args{new NewWindowArgs(uri, true)};
    event(newWindowRequested).raise(face(), args.face());
    args.args->handlersReturned();
}

void WebView::raiseCloseRequested() {
    const Owned<PlainArgs> args{new PlainArgs()};
    event(windowCloseRequested).raise(face(), args.face());
}

void WebView::raiseTitleChanged(const std::string& title) {
    // Stored before the raise, because the event arguments are made without the title and a
    // handler has to ask get_DocumentTitle for it.
    title_ = title;
    const Owned<PlainArgs> args{new PlainArgs()};
    event(documentTitleChanged).raise(face(), args.face());
}

void WebView::raiseFullScreen(bool contains) {
    containsFullScreen_ = contains;
    const Owned<PlainArgs> args{new PlainArgs()};
    event(fullScreenChanged).raise(face(), args.face());
}

void WebView::setBeforeUnload(bool asks) {
    beforeUnloadAsks_ = asks;
    record("document " + std::to_string(document_) + (asks ? " has" : " has no") +
           " beforeunload handler that asks");
}

// One interaction counts until the document is replaced, and it is what allows a leave-page
// question to be shown.
void WebView::interact() {
    interacted_ = true;
    record("the user interacted with document " + std::to_string(document_));
}

// Sets the state without telling the host; ProcessFailed comes from a separate
// raiseProcessFailed(2).
void WebView::becomeStuck() {
    stuck_ = true;
    record("document " + std::to_string(document_) + " is stuck");
}

// The way out of a page for Navigate, NavigateToString and Reload. It drops the navigation if a
// question is open, parks it in questionFor_ if one has to be asked, and otherwise loads at once.
void WebView::leaveFor(const std::string& uri) {
    if (questionOpen_) {
        // One question at a time: the engine does not ask again while it waits.
        record("navigation to " + uri + " dropped: a leave-page question is open");
        return;
    }
    // Stuck is tested before the interaction, so a hanging page that would ask is left without a
    // question, even if the user has used it.
    if (beforeUnloadAsks_ && stuck_) {
        record("beforeunload of document " + std::to_string(document_) +
               " did not answer in time: the navigation goes ahead");
    } else if (beforeUnloadAsks_ && !interacted_) {
        record("beforeunload of document " + std::to_string(document_) +
               " asks, but the user never interacted: no question");
    } else if (beforeUnloadAsks_) {
        questionOpen_ = true;
        questionFor_ = uri;
        record("leave-page question shown for document " + std::to_string(document_) +
               " (navigation to " + uri + ")");
        return;
    }
    raiseNavigation(uri);
}

void WebView::answerLeaveQuestion(bool leave) {
    if (!questionOpen_) {
        record("scenario: no leave-page question is open");
        return;
    }
    // Must be cleared before the waiting scripts run, or runScript would queue them again.
    questionOpen_ = false;
    record(std::string("leave-page question answered: ") + (leave ? "leave" : "stay"));
    if (!leave) {
        record("navigation to " + questionFor_ + " dropped: the page stays");
        runWaitingScripts();
        return;
    }
    // The page let go: the navigation starts; the page's waiting scripts run in it while the
    // navigation is under way, before any new document.
    const bool started = startNavigation(questionFor_);
    // Runs even if the host cancelled the navigation, as the page then stays and its scripts are
    // due all the same.
    runWaitingScripts();
    if (started) {
        commitNavigation();
    }
}

void WebView::runWaitingScripts() {
    // Hides the navigation just started, because runScript would otherwise move these scripts to
    // heldScripts_ and they would run in the next document. If the page is stuck they return to
    // waitingScripts_.
    auto underWay = std::exchange(underWay_, {});
    for (const auto& [script, completion] : std::exchange(waitingScripts_, {})) {
        runScript(script, completion);
    }
    underWay_ = std::move(underWay);
}

// A table entry is a bare function pointer with no room for data, so the slot is a template
// argument and each event gets a function of its own.
template <std::size_t AddSlot>
HRESULT STDMETHODCALLTYPE WebView::addHandler(void* face, void* handler, INT64* token) {
    return self<WebView>(face)->event(AddSlot).add(handler, token);
}

// Takes the slot of the matching add_ method, not its own, since that is the key of the list.
template <std::size_t AddSlot>
HRESULT STDMETHODCALLTYPE WebView::removeHandler(void* face, INT64 token) {
    return self<WebView>(face)->event(AddSlot).remove(token);
}

HRESULT STDMETHODCALLTYPE WebView::getSettings(void* face, void** settings) {
    *settings = self<WebView>(face)->settings_->share();
    return S_OK;
}

// Gives the address of the last committed document; a navigation still under way does not show
// here. The caller owns the returned string.
HRESULT STDMETHODCALLTYPE WebView::getSource(void* face, LPWSTR* uri) {
    *uri = taskMemoryCopy(wide(self<WebView>(face)->source_));
    return S_OK;
}

// Loads the address from the message loop. The scenario starts with the first navigation.
HRESULT STDMETHODCALLTYPE WebView::navigate(void* face, LPCWSTR uri) {
    WebView* webview = self<WebView>(face);
    if (const HRESULT refused = webview->refuseWhenClosed("Navigate"); FAILED(refused)) {
        return refused;
    }
    record("Navigate " + shown(uri));
    // Keeps the web view alive until the posted task has run, even if the host lets go of it
    // meanwhile; the task gives this reference back.
    webview->addRef();
    postToUi([webview, address = utf8(uri)] {
        if (!webview->closed_) {
            webview->leaveFor(address);
        }
        // May destroy the web view, so nothing after it in the task touches the object.
        webview->release();
        startScenario();
    });
    return S_OK;
}

// The page given as a string loads from the message loop, as a navigation of its own.
HRESULT STDMETHODCALLTYPE WebView::navigateToString(void* face, LPCWSTR html) {
    WebView* webview = self<WebView>(face);
    if (const HRESULT refused = webview->refuseWhenClosed("NavigateToString"); FAILED(refused)) {
        return refused;
    }
    record("NavigateToString " + shown(html));
    webview->addRef();
    postToUi([webview, text = utf8(html)] {
        if (!webview->closed_) {
            // Stored before leaveFor, which may commit the navigation right away and then takes
            // the text from here.
            webview->nextHtml_ = text;
            webview->leaveFor(stringPageAddress);
        }
        webview->release();
    });
    return S_OK;
}

// What the host's unreachable page does when asked to retry: it probes the service and,
// once the service answers, replaces itself with the address that failed.
void WebView::probeFromHostPage() {
    const std::string failed = attribute(html_, "data-failed");
    const std::string probe = attribute(html_, "data-probe");
    if (!serviceAnswers) {
        record("the host's page probes " + probe + ": no answer");
        // No retry is scheduled: the page stays as it is until the host runs the script again.
        return;
    }
    record("the host's page probes " + probe + ": the service answers; it loads " + failed);
    addRef();
    // The address is captured by value, since html_ is replaced when the navigation commits. The
    // load goes straight to raiseNavigation and so raises no leave-page question.
    postToUi([this, failed] {
        if (!closed_) {
            raiseNavigation(failed);
        }
        release();
    });
}

// Logs the script and hands out an id counted from 1 for each web view; the text is not kept, so
// it does not run in later documents. A null script counts as empty text, and a null handler just
// means that no completion follows.
HRESULT STDMETHODCALLTYPE WebView::addScript(void* face, LPCWSTR script, void* handler) {
    WebView* webview = self<WebView>(face);
    if (const HRESULT refused = webview->refuseWhenClosed("AddScriptToExecuteOnDocumentCreated");
        FAILED(refused)) {
        return refused;
    }
    const std::string id = std::to_string(++webview->lastScriptId_);
    const std::string text = script == nullptr ? "" : utf8(script);
    record("AddScriptToExecuteOnDocumentCreated id=" + id +
           " bytes=" + std::to_string(text.size()) + " script=" + escaped(text));
    if (handler != nullptr) {
        postToUi([completion = HostObject(handler), id] {
            // While "scripts" is on hold the completion is put aside instead of called, so the
            // host sees a registration that does not finish.
            if (takeHold("scripts")) {
                keepForever("scripts", completion);
                return;
            }
            record("AddScriptToExecuteOnDocumentCreated id=" + id + " completes");
            completion.call(3, S_OK, wide(id).c_str());
        });
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebView::removeScript(void*, LPCWSTR id) {
    record("RemoveScriptToExecuteOnDocumentCreated " + shown(id));
    return S_OK;
}

// The script runs from the message loop, in the document shown by then.
HRESULT STDMETHODCALLTYPE WebView::executeScript(void* face, LPCWSTR script, void* handler) {
    WebView* webview = self<WebView>(face);
    if (const HRESULT refused = webview->refuseWhenClosed("ExecuteScript"); FAILED(refused)) {
        return refused;
    }
    // Checked here because runScript calls the completion without a test of its own.
    if (handler == nullptr) {
        record("ExecuteScript refused: no completion handler");
        return E_POINTER;
    }
    record("ExecuteScript " + shown(script));
    webview->addRef();
    postToUi([webview, text = utf8(script), completion = HostObject(handler)] {
        // If the web view was closed in the meantime, the script is dropped and its completion is
        // not called.
        if (!webview->closed_) {
            webview->runScript(text, completion);
        }
        webview->release();
    });
    return S_OK;
}

// Loads the page shown again, from the message loop.
HRESULT STDMETHODCALLTYPE WebView::reload(void* face) {
    WebView* webview = self<WebView>(face);
    if (const HRESULT refused = webview->refuseWhenClosed("Reload"); FAILED(refused)) {
        return refused;
    }
    record("Reload " + webview->source_);
    webview->addRef();
    postToUi([webview] {
        if (!webview->closed_) {
            // Reads the address when the task runs: if another document was committed since the
            // call, that one is reloaded, while the log line above names the earlier address.
            webview->leaveFor(webview->source_);
        }
        webview->release();
    });
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebView::postWebMessageAsJson(void* face, LPCWSTR json) {
    if (const HRESULT refused = self<WebView>(face)->refuseWhenClosed("PostWebMessageAsJson");
        FAILED(refused)) {
        return refused;
    }
    record("PostWebMessageAsJson " + shown(json));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebView::postWebMessageAsString(void* face, LPCWSTR text) {
    if (const HRESULT refused = self<WebView>(face)->refuseWhenClosed("PostWebMessageAsString");
        FAILED(refused)) {
        return refused;
    }
    record("PostWebMessageAsString " + shown(text));
    return S_OK;
}

// There is no separate browser process, so the host receives the id of its own.
HRESULT STDMETHODCALLTYPE WebView::getBrowserProcessId(void*, UINT32* id) {
    *id = GetCurrentProcessId();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebView::getCanGo(void*, BOOL* can) {
    *can = FALSE;
    return S_OK;
}

// Leaves navigations under way untouched; they end through commitNavigation or endNavigation, or
// when the render process ends.
HRESULT STDMETHODCALLTYPE WebView::stop(void*) {
    record("Stop");
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebView::getDocumentTitle(void* face, LPWSTR* title) {
    *title = taskMemoryCopy(wide(self<WebView>(face)->title_));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebView::getContainsFullScreenElement(void* face, BOOL* contains) {
    *contains = self<WebView>(face)->containsFullScreen_;
    record("get_ContainsFullScreenElement -> " + std::to_string(*contains));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebView::addFilter(void* face, LPCWSTR uri, int context) {
    record("AddWebResourceRequestedFilter " + shown(uri) + " context=" + std::to_string(context));
    // Kept as UTF-8, the form in which filtered compares request addresses. Adding the same filter
    // twice stores it twice.
    self<WebView>(face)->filters_.push_back({utf8(uri), context, oldFilterKinds});
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebView::removeFilter(void* face, LPCWSTR uri, int context) {
    record("RemoveWebResourceRequestedFilter " + shown(uri) +
           " context=" + std::to_string(context));
    std::erase_if(self<WebView>(face)->filters_, [&](const Filter& filter) {
        return filter.pattern == utf8(uri) && filter.context == context;
    });
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebView::getEnvironment(void* face, void** environment) {
    *environment = self<WebView>(face)->environment_->share();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebView::getProfile(void* face, void** profile) {
    *profile = self<WebView>(face)->profile_->share();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebView::addFilterWithKinds(void* face, LPCWSTR uri, int context,
                                                      UINT32 kinds) {
    record("AddWebResourceRequestedFilterWithRequestSourceKinds " + shown(uri) +
           " context=" + std::to_string(context) + " kinds=" + hex(kinds));
    self<WebView>(face)->filters_.push_back({utf8(uri), context, kinds});
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebView::removeFilterWithKinds(void* face, LPCWSTR uri, int context,
                                                         UINT32 kinds) {
    record("RemoveWebResourceRequestedFilterWithRequestSourceKinds " + shown(uri) +
           " context=" + std::to_string(context) + " kinds=" + hex(kinds));
    // Kinds are compared as a whole, not bit by bit: removing kinds 1 leaves a filter with kinds 5
    // in place. Equal duplicates all go in one call.
    std::erase_if(self<WebView>(face)->filters_, [&](const Filter& filter) {
        return filter.pattern == utf8(uri) && filter.context == context && filter.kinds == kinds;
    });
    return S_OK;
}

const Slot* WebView::vtable() {
    // Built at the first use and shared by all web views. Being static, it outlives this call, so
    // the pointer returned stays valid.
    static const auto table = [] {
        // Slots count from 0, so the size is one more than the highest slot set below, 124.
        Vtable<WebView, 125> made;
        made.set(3, &getSettings)
            .set(4, &getSource)
            .set(5, &navigate)
            .set(6, &navigateToString)
            .set(27, &addScript)
            .set(28, &removeScript)
            .set(29, &executeScript)
            .set(31, &reload)
            .set(32, &postWebMessageAsJson)
            .set(33, &postWebMessageAsString)
            .set(37, &getBrowserProcessId)
            .set(38, &getCanGo)
            .set(39, &getCanGo)
            .set(43, &stop)
            .set(48, &getDocumentTitle)
            .set(54, &getContainsFullScreenElement)
            .set(57, &addFilter)
            .set(58, &removeFilter)
            .set(67, &getEnvironment)
            .set(105, &getProfile)
            .set(123, &addFilterWithKinds)
            .set(124, &removeFilterWithKinds);
        // Expands over eventSlots at compile time, because the slot has to be a constant to serve
        // as template argument. The entry with 7 fills slot 7 with the add function and slot 8
        // with the remove function.
        [&]<std::size_t... Index>(std::index_sequence<Index...>) {
            ((made.set(eventSlots[Index].first, &addHandler<eventSlots[Index].first>)
                  .set(eventSlots[Index].first + 1, &removeHandler<eventSlots[Index].first>)),
             ...);
        }
        (std::make_index_sequence<std::size(eventSlots)>());
        return made;
    }();
    return table.slots();
}

} // namespace vimlo::stand_in
