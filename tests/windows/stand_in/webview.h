#pragma once

#include <map>
#include <string>
#include <vector>

#include "com_object.h"
#include "events.h"
#include "http_headers.h"
#include "web_resource.h"

namespace vimlo::stand_in {

class Settings;
class Profile;

// The core web view: navigation, scripts, request filters, the message channel and the
// page's events. The engine's side of things (requests, messages, new-window and close
// requests, full screen) is raised by the scenario.
//
// The page's side of leaving, as the engine behaves: a document may have a beforeunload
// handler that asks to stay. When the host sends the web view elsewhere (Navigate, Reload)
// the engine runs it first; a handler that asks gets the engine's "leave page?" question only
// when the user has interacted with the document (else the navigation goes ahead). While the
// question is open the page's scripts wait; it is answered Leave (the navigation starts:
// NavigationStarting) or Stay (the navigation is dropped without any event and the page
// stays). A stuck document never completes a script; the engine's own time limit for a stuck
// beforeunload lets a navigation go ahead.
class WebView final : public ComObject {
  public:
    static constexpr const char* interfaceName = "ICoreWebView2";
    WebView(ComObject* environment, std::string profilePath, bool inPrivate);
    ~WebView() override;

    // The controller closed: the page is gone and every handler is let go.
    void close();

    // NavigationStarting, then (unless the host cancels) the new document at once.
    void raiseNavigation(const std::string& uri);
    // NavigationStarting only: the navigation stays under way until commitNavigation, and a
    // script the host sends meanwhile runs in the next document, as the engine documents.
    // Navigations started while one is under way overlap it; the newest one commits, and the
    // engine reports the end of the older ones after its document (cancelled).
    bool startNavigation(const std::string& uri);
    void commitNavigation();
    // The oldest (or newest) navigation under way ends without a document: NavigationCompleted
    // with IsSuccess false and `status` (a COREWEBVIEW2_WEB_ERROR_STATUS).
    void endNavigation(bool oldest, int status, const std::string& why);
    // 1: the page's render process ended (the engine shows its error page); 2: it stopped
    // answering (the page stays as it is); 0: the browser process ended.
    void raiseProcessFailed(int kind);
    // The browser process ended: every open web view hears it.
    static void raiseBrowserProcessFailed();
    void raiseFrameNavigation(const std::string& uri);
    void raiseRequest(const std::string& method, const std::string& uri, HeaderList headers,
                      std::string body, ContentMode contentMode, int context, RequestSource source);
    void raiseMessage(const std::string& source, const std::string& text);
    void raiseNewWindow(const std::string& uri);
    void raiseCloseRequested();
    void raiseTitleChanged(const std::string& title);
    void raiseFullScreen(bool contains);
    // The document shown gets a beforeunload handler that asks to stay (or loses it).
    void setBeforeUnload(bool asks);
    // The user clicked or typed in the document shown.
    void interact();
    // The document shown stops answering: its scripts never complete.
    void becomeStuck();
    // The user answers the open "leave page?" question.
    void answerLeaveQuestion(bool leave);

  private:
    template <std::size_t AddSlot>
    static HRESULT STDMETHODCALLTYPE addHandler(void* face, void* handler, INT64* token);
    template <std::size_t AddSlot>
    static HRESULT STDMETHODCALLTYPE removeHandler(void* face, INT64 token);
    static HRESULT STDMETHODCALLTYPE getSettings(void* face, void** settings);
    static HRESULT STDMETHODCALLTYPE getSource(void* face, LPWSTR* uri);
    static HRESULT STDMETHODCALLTYPE navigate(void* face, LPCWSTR uri);
    static HRESULT STDMETHODCALLTYPE navigateToString(void* face, LPCWSTR html);
    static HRESULT STDMETHODCALLTYPE addScript(void* face, LPCWSTR script, void* handler);
    static HRESULT STDMETHODCALLTYPE removeScript(void* face, LPCWSTR id);
    static HRESULT STDMETHODCALLTYPE executeScript(void* face, LPCWSTR script, void* handler);
    static HRESULT STDMETHODCALLTYPE reload(void* face);
    static HRESULT STDMETHODCALLTYPE postWebMessageAsJson(void* face, LPCWSTR json);
    static HRESULT STDMETHODCALLTYPE postWebMessageAsString(void* face, LPCWSTR text);
    static HRESULT STDMETHODCALLTYPE getBrowserProcessId(void* face, UINT32* id);
    static HRESULT STDMETHODCALLTYPE getCanGo(void* face, BOOL* can);
    static HRESULT STDMETHODCALLTYPE stop(void* face);
    static HRESULT STDMETHODCALLTYPE getDocumentTitle(void* face, LPWSTR* title);
    static HRESULT STDMETHODCALLTYPE getContainsFullScreenElement(void* face, BOOL* contains);
    static HRESULT STDMETHODCALLTYPE addFilter(void* face, LPCWSTR uri, int context);
    static HRESULT STDMETHODCALLTYPE removeFilter(void* face, LPCWSTR uri, int context);
    static HRESULT STDMETHODCALLTYPE getEnvironment(void* face, void** environment);
    static HRESULT STDMETHODCALLTYPE getProfile(void* face, void** profile);
    static HRESULT STDMETHODCALLTYPE addFilterWithKinds(void* face, LPCWSTR uri, int context,
                                                        UINT32 kinds);
    static HRESULT STDMETHODCALLTYPE removeFilterWithKinds(void* face, LPCWSTR uri, int context,
                                                           UINT32 kinds);
    static const Slot* vtable();

    HRESULT refuseWhenClosed(const char* call) const;
    EventList& event(std::size_t addSlot) { return events_.at(addSlot); }
    bool filtered(const std::string& uri, int context, RequestSource source) const;
    // Runs a script of the host in the document shown; held for the next one while a
    // navigation is under way, until the answer while a question is open, for ever while
    // the document is stuck.
    void runScript(const std::string& script, const HostObject& completion);
    // The host sends the web view to `uri`: the document's beforeunload first.
    void leaveFor(const std::string& uri);
    void runWaitingScripts();
    void probeFromHostPage();

    struct Filter {
        std::string pattern;
        int context;
        UINT32 kinds;
    };

    ComObject* environment_;
    Settings* settings_;
    Profile* profile_;
    std::map<std::size_t, EventList> events_;
    std::vector<Filter> filters_;
    int lastScriptId_ = 0;
    int lastRequestId_ = 0;
    UINT64 lastNavigationId_ = 0;
    // Counts the web views made, for the log.
    int id_;
    // The navigations started and not yet committed or ended, by id and address, oldest first.
    std::vector<std::pair<UINT64, std::string>> underWay_;
    int document_ = 0;
    std::vector<std::pair<std::string, HostObject>> heldScripts_;
    // Scripts waiting for the question's answer (or, when stuck, for ever).
    std::vector<std::pair<std::string, HostObject>> waitingScripts_;
    // The document shown: its beforeunload asks, the user interacted, it is stuck.
    bool beforeUnloadAsks_ = false;
    bool interacted_ = false;
    bool stuck_ = false;
    // The navigation waiting for the answer to the open question.
    bool questionOpen_ = false;
    std::string questionFor_;
    std::string source_ = "about:blank";
    // The document shown when it was given as a string, and the one given for the next.
    std::string html_;
    std::string nextHtml_;
    std::string title_;
    bool containsFullScreen_ = false;
    bool closed_ = false;
};

// The web view the scenario drives: the latest one made (UI thread only).
WebView* currentWebView();

// Whether the service answers the probes of the host's unreachable page (UI thread only).
void setServiceAnswers(bool answers);

} // namespace vimlo::stand_in
