#include "webview/webview2/webview2_webview.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "content/foreign_origin_form.h"
#include "content/scheme_routing.h"
#include "conveniences/shortcuts.h"
#include "platform/fail_fast.h"
#include "platform/win32/wide_text.h"
#include "webview/webview2/callback_handler.h"
#include "webview/webview2/engine_settings.h"
#include "webview/webview2/file_drop_target.h"
#include "webview/webview2/message_wait.h"
#include "webview/webview2/user_language.h"
#include "webview/webview2/web_error_status.h"
#include "webview/webview2/web_resource_exchange.h"
#include "webview/webview2/webview2_environment.h"

namespace vimlo {
namespace {

// Where the close question sends the page to make the engine run its beforeunload: an
// address of the host's own origin, so that the engine surely reports the navigation's
// start (the host cancels it there; were it not cancelled, the start page would load).
std::string closeQuestionAddress(const LocalOrigin& origin) {
    return origin.firstAddress() + "?closing";
}

Failure engineError(const char* what, HRESULT result) {
    return Failure{std::string(what) + ": " + hresultText(result)};
}

// Another form of the host's own origins (https, a port, userinfo) would be loaded from
// whatever listens on loopback: such a navigation is cancelled. True when it was.
bool cancelForeignOriginForm(ICoreWebView2NavigationStartingEventArgs* args,
                             const LocalOrigin& origin) {
    LPWSTR uri = nullptr;
    const HRESULT result = args->get_Uri(&uri);
    return isForeignFormOfHostOrigin(takeEngineText(result, uri), origin) &&
           SUCCEEDED(args->put_Cancel(TRUE));
}

// The key as the program's conveniences name it, with the modifiers held down now.
KeyPress keyPressOf(UINT virtualKey) {
    ShortcutKey key = ShortcutKey::Other;
    switch (virtualKey) {
    case 'F':
        key = ShortcutKey::F;
        break;
    case 'G':
        key = ShortcutKey::G;
        break;
    case 'P':
        key = ShortcutKey::P;
        break;
    case 'R':
        key = ShortcutKey::R;
        break;
    case VK_F3:
        key = ShortcutKey::F3;
        break;
    case VK_F5:
        key = ShortcutKey::F5;
        break;
    case VK_LEFT:
        key = ShortcutKey::Left;
        break;
    case VK_RIGHT:
        key = ShortcutKey::Right;
        break;
    default:
        break;
    }
    const auto down = [](int held) { return (GetKeyState(held) & 0x8000) != 0; };
    return {key, down(VK_CONTROL), down(VK_SHIFT), down(VK_MENU), down(VK_LWIN) || down(VK_RWIN)};
}

[[noreturn]] void failEngine(const std::string& why) {
    failFast("error while running Zorvel Vimlo: " + why);
}

// Older runtimes filter only the main frame and its same-origin frames; said once a run.
void reportNarrowRequestFilter() {
    static bool reported = false;
    if (!reported) {
        reported = true;
        std::fputs("web view: the WebView2 runtime is too old to filter the requests of every "
                   "frame and worker; those of cross-origin frames and workers reach the "
                   "network\n",
                   stderr);
    }
}

} // namespace

void EngineRequest::finish(const HttpResponse& response) const {
    putWebResourceResponse(environment.get(), event.get(), response);
    if (deferral) {
        deferral->Complete();
    }
}

Webview2Webview::Webview2Webview(std::unique_ptr<PageHost> pageHost, MainThread& mainThread,
                                 ICoreWebView2Environment* environment, HWND parent,
                                 const WindowSettings& settings, Theme theme,
                                 Webview2Callbacks callbacks)
    : pageHost_(std::move(pageHost)), mainThread_(mainThread), callbacks_(std::move(callbacks)),
      parent_(parent), settings_(settings), theme_(theme),
      environment_(ComPtr<ICoreWebView2Environment>::share(environment)),
      stuckBar_(
          userUiLanguage(),
          [this] {
              unresponsive_.userWaits(std::chrono::steady_clock::now());
              showWhetherStuck();
          },
          // Not inside the button's own message: the reload may wait for the engine.
          [this] {
              mainThread_.post([self = self_] {
                  if (*self != nullptr) {
                      (*self)->reload();
                  }
              });
          }),
      unreachable_(userUiLanguage(), {[this](const std::string& html) {
                                          return webview_ && SUCCEEDED(webview_->NavigateToString(
                                                                 widen(html).c_str()));
                                      },
                                      [this](const char* script) { evaluateScript(script); }}) {}

Webview2Webview::~Webview2Webview() {
    *self_ = nullptr;
    if (controller_) {
        controller_->Close();
    }
}

Result<std::unique_ptr<Webview2Webview>>
Webview2Webview::create(std::unique_ptr<PageHost> pageHost, MainThread& mainThread,
                        ICoreWebView2Environment* environment, HWND parent,
                        const WindowSettings& settings, Theme theme, Webview2Callbacks callbacks) {
    std::unique_ptr<Webview2Webview> webview(new Webview2Webview(std::move(pageHost), mainThread,
                                                                 environment, parent, settings,
                                                                 theme, std::move(callbacks)));
    if (Result<void> made = webview->makeEngine(); !made) {
        return made.failure();
    }
    return webview;
}

Result<void> Webview2Webview::makeEngine() {
    if (const Result<void> made = hostWindow_.create(parent_); !made) {
        return Failure{"the web view's host window could not be made: " + made.error()};
    }
    if (Result<void> made = createController(settings_.incognito); !made) {
        return made;
    }
    if (const HRESULT result = controller_->get_CoreWebView2(webview_.put());
        FAILED(result) || !webview_) {
        return engineError("the web view could not be reached",
                           FAILED(result) ? result : E_POINTER);
    }
    preferColorScheme(theme_);

    ComPtr<ICoreWebView2Settings> engineSettings;
    if (const HRESULT result = webview_->get_Settings(engineSettings.put());
        FAILED(result) || !engineSettings) {
        return engineError("the engine settings could not be reached",
                           FAILED(result) ? result : E_POINTER);
    }
    if (Result<void> applied = applyEngineSettings(engineSettings.get(), settings_); !applied) {
        return applied;
    }
    if (Result<void> installed = installHandlers(); !installed) {
        return installed;
    }

    const std::vector<std::string> scripts = pageHost_->documentScripts();
    // The message channel first, with its receiver; then the request routes; then the rest.
    if (Result<void> added = addDocumentScript(scripts.front()); !added) {
        return added;
    }
    EventRegistrationToken token{};
    if (const HRESULT result = webview_->add_WebMessageReceived(
            bind<ICoreWebView2WebMessageReceivedEventHandler>(
                IID_ICoreWebView2WebMessageReceivedEventHandler, &Webview2Webview::onWebMessage)
                .get(),
            &token);
        FAILED(result)) {
        return engineError("the message channel could not be installed", result);
    }
    if (Result<void> installed = installRequestRouting(); !installed) {
        return installed;
    }
    for (std::size_t i = 1; i < scripts.size(); ++i) {
        if (Result<void> added = addDocumentScript(scripts[i]); !added) {
            return added;
        }
    }
    return succeeded();
}

void Webview2Webview::present() {
    fitToWindow();
    if (settings_.visible) {
        controller_->put_IsVisible(TRUE);
    }
    if (settings_.focus) {
        takeFocus();
    }
    if (settings_.dragDropEnabled) {
        installDropHandling();
    }
    EventRegistrationToken gotFocus{};
    EventRegistrationToken lostFocus{};
    EventRegistrationToken fullscreen{};
    EventRegistrationToken acceleratorKey{};
    controller_->add_GotFocus(
        bind<ICoreWebView2FocusChangedEventHandler>(IID_ICoreWebView2FocusChangedEventHandler,
                                                    &Webview2Webview::onGotFocus)
            .get(),
        &gotFocus);
    controller_->add_LostFocus(
        bind<ICoreWebView2FocusChangedEventHandler>(IID_ICoreWebView2FocusChangedEventHandler,
                                                    &Webview2Webview::onLostFocus)
            .get(),
        &lostFocus);
    controller_->add_AcceleratorKeyPressed(
        bind<ICoreWebView2AcceleratorKeyPressedEventHandler>(
            IID_ICoreWebView2AcceleratorKeyPressedEventHandler, &Webview2Webview::onAcceleratorKey)
            .get(),
        &acceleratorKey);
    webview_->add_ContainsFullScreenElementChanged(
        bind<ICoreWebView2ContainsFullScreenElementChangedEventHandler>(
            IID_ICoreWebView2ContainsFullScreenElementChangedEventHandler,
            &Webview2Webview::onFullscreenChanged)
            .get(),
        &fullscreen);
}

Result<void> Webview2Webview::createController(bool incognito) {
    struct Waiting {
        bool completed = false;
        HRESULT result = S_OK;
        ComPtr<ICoreWebView2Controller> controller;
    };
    auto waiting = std::make_shared<Waiting>();
    auto done = CallbackHandler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT,
                                ICoreWebView2Controller*>::
        make(IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
             [waiting](HRESULT result, ICoreWebView2Controller* controller) {
                 waiting->completed = true;
                 waiting->result = FAILED(result) ? result : controller ? S_OK : E_POINTER;
                 if (SUCCEEDED(waiting->result)) {
                     waiting->controller = ComPtr<ICoreWebView2Controller>::share(controller);
                 }
                 return S_OK;
             });

    HRESULT started = S_OK;
    const auto withOptions =
        environment_.query<ICoreWebView2Environment10>(IID_ICoreWebView2Environment10);
    ComPtr<ICoreWebView2ControllerOptions> options;
    if (withOptions && SUCCEEDED(withOptions->CreateCoreWebView2ControllerOptions(options.put())) &&
        options) {
        started = options->put_IsInPrivateModeEnabled(incognito ? TRUE : FALSE);
        if (SUCCEEDED(started)) {
            started = withOptions->CreateCoreWebView2ControllerWithOptions(
                hostWindow_.handle(), options.get(), done.get());
        }
    } else {
        started = environment_->CreateCoreWebView2Controller(hostWindow_.handle(), done.get());
    }
    if (FAILED(started)) {
        return engineError("the web view controller could not be made", started);
    }
    if (!waitFor([&waiting] { return waiting->completed; })) {
        return Failure{"the web view controller could not be made: the wait ended"};
    }
    if (FAILED(waiting->result)) {
        return engineError("the web view controller could not be made", waiting->result);
    }
    controller_ = waiting->controller;
    return succeeded();
}

void Webview2Webview::preferColorScheme(Theme theme) {
    // Runtimes without profiles keep their own scheme.
    const auto withProfile = webview_.query<ICoreWebView2_13>(IID_ICoreWebView2_13);
    ComPtr<ICoreWebView2Profile> profile;
    if (withProfile && SUCCEEDED(withProfile->get_Profile(profile.put())) && profile) {
        profile->put_PreferredColorScheme(theme == Theme::Dark
                                              ? COREWEBVIEW2_PREFERRED_COLOR_SCHEME_DARK
                                              : COREWEBVIEW2_PREFERRED_COLOR_SCHEME_LIGHT);
    }
}

template <typename Interface, typename... Args>
ComPtr<Interface> Webview2Webview::bind(const GUID& iid, void (Webview2Webview::*method)(Args...)) {
    return CallbackHandler<Interface, Args...>::make(iid, [self = self_, method](Args... args) {
        if (*self != nullptr) {
            ((*self)->*method)(args...);
        }
        return S_OK;
    });
}

Result<void> Webview2Webview::installHandlers() {
    EventRegistrationToken token{};
    const std::pair<const char*, HRESULT> steps[] = {
        {"WindowCloseRequested",
         webview_->add_WindowCloseRequested(bind<ICoreWebView2WindowCloseRequestedEventHandler>(
                                                IID_ICoreWebView2WindowCloseRequestedEventHandler,
                                                &Webview2Webview::onCloseRequested)
                                                .get(),
                                            &token)},
        {"DocumentTitleChanged",
         webview_->add_DocumentTitleChanged(bind<ICoreWebView2DocumentTitleChangedEventHandler>(
                                                IID_ICoreWebView2DocumentTitleChangedEventHandler,
                                                &Webview2Webview::onTitleChanged)
                                                .get(),
                                            &token)},
        {"ContentLoading",
         webview_->add_ContentLoading(
             bind<ICoreWebView2ContentLoadingEventHandler>(
                 IID_ICoreWebView2ContentLoadingEventHandler, &Webview2Webview::onContentLoading)
                 .get(),
             &token)},
        {"NavigationCompleted",
         webview_->add_NavigationCompleted(bind<ICoreWebView2NavigationCompletedEventHandler>(
                                               IID_ICoreWebView2NavigationCompletedEventHandler,
                                               &Webview2Webview::onNavigationCompleted)
                                               .get(),
                                           &token)},
        {"NavigationStarting",
         webview_->add_NavigationStarting(bind<ICoreWebView2NavigationStartingEventHandler>(
                                              IID_ICoreWebView2NavigationStartingEventHandler,
                                              &Webview2Webview::onNavigationStarting)
                                              .get(),
                                          &token)},
        {"FrameNavigationStarting",
         webview_->add_FrameNavigationStarting(bind<ICoreWebView2NavigationStartingEventHandler>(
                                                   IID_ICoreWebView2NavigationStartingEventHandler,
                                                   &Webview2Webview::onFrameNavigationStarting)
                                                   .get(),
                                               &token)},
        {"ProcessFailed",
         webview_->add_ProcessFailed(
             bind<ICoreWebView2ProcessFailedEventHandler>(
                 IID_ICoreWebView2ProcessFailedEventHandler, &Webview2Webview::onProcessFailed)
                 .get(),
             &token)},
        {"NewWindowRequested",
         webview_->add_NewWindowRequested(
             bind<ICoreWebView2NewWindowRequestedEventHandler>(
                 IID_ICoreWebView2NewWindowRequestedEventHandler, &Webview2Webview::onNewWindow)
                 .get(),
             &token)},
    };
    for (const auto& [name, result] : steps) {
        if (FAILED(result)) {
            return Failure{std::string("the web view's ") + name +
                           " handler could not be installed: " + hresultText(result)};
        }
    }
    return succeeded();
}

Result<void> Webview2Webview::installRequestRouting() {
    const auto withSourceKinds = webview_.query<ICoreWebView2_22>(IID_ICoreWebView2_22);
    if (!withSourceKinds) {
        reportNarrowRequestFilter();
    }
    for (const std::string_view scheme : hostSchemeNames) {
        const std::wstring pattern = widen(requestFilterPattern(pageHost_->origin(), scheme));
        const HRESULT result =
            withSourceKinds ? withSourceKinds->AddWebResourceRequestedFilterWithRequestSourceKinds(
                                  pattern.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL,
                                  COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_ALL)
                            : webview_->AddWebResourceRequestedFilter(
                                  pattern.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
        if (FAILED(result)) {
            return engineError("the request filter could not be added", result);
        }
    }
    EventRegistrationToken token{};
    if (const HRESULT result = webview_->add_WebResourceRequested(
            bind<ICoreWebView2WebResourceRequestedEventHandler>(
                IID_ICoreWebView2WebResourceRequestedEventHandler,
                &Webview2Webview::onWebResourceRequested)
                .get(),
            &token);
        FAILED(result)) {
        return engineError("the request handler could not be installed", result);
    }
    return succeeded();
}

Result<void> Webview2Webview::addDocumentScript(const std::string& script) {
    struct Waiting {
        bool completed = false;
        HRESULT result = S_OK;
    };
    auto waiting = std::make_shared<Waiting>();
    auto done = CallbackHandler<
        ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, HRESULT,
        LPCWSTR>::make(IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
                       [waiting](HRESULT result, LPCWSTR) {
                           waiting->completed = true;
                           waiting->result = result;
                           return S_OK;
                       });
    const std::wstring text = widen(script);
    if (const HRESULT started =
            webview_->AddScriptToExecuteOnDocumentCreated(text.c_str(), done.get());
        FAILED(started)) {
        return engineError("a page script could not be added", started);
    }
    if (!waitFor([&waiting] { return waiting->completed; })) {
        return Failure{"a page script could not be added: the wait ended"};
    }
    if (FAILED(waiting->result)) {
        return engineError("a page script could not be added", waiting->result);
    }
    return succeeded();
}

Result<void> Webview2Webview::navigate(const std::string& address) {
    address_ = address;
    return show(address);
}

Result<void> Webview2Webview::show(const std::string& address) {
    if (!alive_ || !webview_) {
        return Failure{"the web view is gone"};
    }
    if (const HRESULT result = webview_->Navigate(widen(address).c_str()); FAILED(result)) {
        return Failure{hresultText(result)};
    }
    if (!presented_) {
        presented_ = true;
        present();
    }
    return succeeded();
}

void Webview2Webview::installDropHandling() {
    dropTarget_ = FileDropTarget::make(
        hostWindow_.handle(),
        [self = self_](FileDrag drag, const std::vector<std::string>& paths, PhysicalPosition at) {
            if (*self != nullptr) {
                (*self)->pageHost_->fileDrag(drag, paths, at);
            }
        });
    if (!takeOverDrops(hostWindow_.handle(), dropTarget_.get())) {
        dropTarget_ = {}; // the engine keeps its own drops
    }
}

PhysicalPosition Webview2Webview::position() const {
    if (hostWindow_.handle() == nullptr) {
        return {};
    }
    RECT rect{};
    GetWindowRect(hostWindow_.handle(), &rect);
    POINT origin{rect.left, rect.top};
    ScreenToClient(GetParent(hostWindow_.handle()), &origin);
    return {origin.x, origin.y};
}

PhysicalSize Webview2Webview::size() const {
    RECT rect{};
    if (hostWindow_.handle() != nullptr) {
        GetClientRect(hostWindow_.handle(), &rect);
    }
    return {static_cast<std::uint32_t>(rect.right - rect.left),
            static_cast<std::uint32_t>(rect.bottom - rect.top)};
}

void Webview2Webview::evaluateScript(const std::string& script, std::function<void()> ran) {
    // Every script the host runs is for the document shown: while a navigation is under way
    // the engine would run it in the next one.
    if (!alive_ || !webview_ || navigations_.any()) {
        if (ran) {
            ran();
        }
        return;
    }
    // Always a completion handler, even when the result is not read: the runtime does not
    // promise to take a call without one.
    const ComPtr<ICoreWebView2ExecuteScriptCompletedHandler> completed =
        CallbackHandler<ICoreWebView2ExecuteScriptCompletedHandler, HRESULT, LPCWSTR>::make(
            IID_ICoreWebView2ExecuteScriptCompletedHandler, [ran](HRESULT, LPCWSTR) {
                if (ran) {
                    ran();
                }
                return S_OK;
            });
    if (FAILED(webview_->ExecuteScript(widen(script).c_str(), completed.get())) && ran) {
        ran();
    }
}

void Webview2Webview::runEditingCommand(PredefinedAction action) {
    const char* command = nullptr;
    switch (action) {
    case PredefinedAction::Copy:
        command = "copy";
        break;
    case PredefinedAction::Cut:
        command = "cut";
        break;
    case PredefinedAction::Paste:
        command = "paste";
        break;
    case PredefinedAction::SelectAll:
        command = "selectAll";
        break;
    case PredefinedAction::Undo:
        command = "undo";
        break;
    case PredefinedAction::Redo:
        command = "redo";
        break;
    default:
        return;
    }
    evaluateScript(std::string("document.execCommand(\"") + command + "\")");
}

void Webview2Webview::fitToWindow() {
    const RECT client = hostWindow_.fitToParent();
    if (alive_ && controller_) {
        controller_->put_Bounds(client);
    }
    stuckBar_.fitToParent();
}

void Webview2Webview::takeFocus() {
    if (alive_ && controller_) {
        controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
    }
}

void Webview2Webview::onWebResourceRequested(ICoreWebView2*,
                                             ICoreWebView2WebResourceRequestedEventArgs* event) {
    ComPtr<ICoreWebView2WebResourceRequest> request;
    if (event == nullptr || FAILED(event->get_Request(request.put())) || !request) {
        return;
    }
    HttpRequest read = readWebResourceRequest(request.get());
    if (!pageHost_->isHostScheme(read.url)) {
        return;
    }
    EngineRequest pending{
        environment_, ComPtr<ICoreWebView2WebResourceRequestedEventArgs>::share(event), {}};
    event->GetDeferral(pending.deferral.put());
    // Without a deferral the answer must be on the event before this handler returns.
    const bool canWait = static_cast<bool>(pending.deferral);
    pageHost_->schemeRequest(
        std::move(read),
        {[pending](const HttpResponse& response) { pending.finish(response); },
         // The deferral must be completed with a response: without one the engine would send
         // the request on to the network, where the host name resolves to this machine.
         // Without the CORS headers of every bridge answer, the page sees a network error.
         [pending] {
             pending.finish(HttpResponse{502, {}, {}});
         }},
        canWait);
}

void Webview2Webview::onWebMessage(ICoreWebView2*,
                                   ICoreWebView2WebMessageReceivedEventArgs* event) {
    if (event == nullptr || !alive_) {
        return;
    }
    LPWSTR text = nullptr;
    HRESULT read = event->TryGetWebMessageAsString(&text);
    if (FAILED(read)) {
        // Not a text: the router answers the page that it is no call.
        text = nullptr;
        read = event->get_WebMessageAsJson(&text);
    }
    const std::string message = takeEngineText(read, text);
    // The sender's own address, as the engine vouches for it.
    LPWSTR source = nullptr;
    HRESULT sourceRead = event->get_Source(&source);
    if (FAILED(sourceRead)) {
        source = nullptr;
        sourceRead = webview_->get_Source(&source);
    }
    pageHost_->channelMessage(message, takeEngineText(sourceRead, source),
                              [self = self_](const std::string& script) {
                                  if (*self != nullptr) {
                                      (*self)->evaluateScript(script);
                                  }
                              });
}

void Webview2Webview::onNewWindow(ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* event) {
    // No page opens a window; the page that asked stays.
    if (event != nullptr) {
        event->put_Handled(TRUE);
    }
}

void Webview2Webview::onCloseRequested(ICoreWebView2*, IUnknown*) {
    // A page closing its window closes only the web view; the window stays, empty.
    alive_ = false;
    pageAnswers();
    if (closeQuestion_.pageGone() == CloseQuestion::Step::Close) {
        closeWindowSoon(); // it was asked to close: the window goes as asked
    }
    pageHost_->closed();
    if (dropTarget_) {
        releaseDrops(hostWindow_.handle());
    }
    hostWindow_.destroy();
    // The engine is let go once its own event handler has returned.
    mainThread_.post([controller = std::exchange(controller_, {})] { controller->Close(); });
}

void Webview2Webview::onTitleChanged(ICoreWebView2*, IUnknown*) {
    // The window title does not follow the page's title.
}

void Webview2Webview::onNavigationStarting(ICoreWebView2*,
                                           ICoreWebView2NavigationStartingEventArgs* args) {
    if (closeNavigationStarting(args)) {
        return;
    }
    UINT64 id = 0;
    if (!cancelForeignOriginForm(args, pageHost_->origin()) &&
        SUCCEEDED(args->get_NavigationId(&id))) {
        navigations_.started(id);
        LPWSTR uri = nullptr;
        const HRESULT read = args->get_Uri(&uri);
        unreachable_.navigationStarting(id, takeEngineText(read, uri));
        pageHost_->navigationStarted();
    }
}

void Webview2Webview::onFrameNavigationStarting(ICoreWebView2*,
                                                ICoreWebView2NavigationStartingEventArgs* args) {
    cancelForeignOriginForm(args, pageHost_->origin());
}

void Webview2Webview::onContentLoading(ICoreWebView2*, ICoreWebView2ContentLoadingEventArgs* args) {
    if (UINT64 id = 0; args != nullptr && SUCCEEDED(args->get_NavigationId(&id))) {
        navigations_.committed(id);
        unreachable_.documentCommitted(id);
    }
    ++documents_;
    closeQuestion_.pageMovedOn();
    pageAnswers(); // a new document: its process answers
    LPWSTR source = nullptr;
    const HRESULT read = webview_->get_Source(&source);
    pageHost_->documentCommitted(takeEngineText(read, source));
}

void Webview2Webview::onNavigationCompleted(ICoreWebView2*,
                                            ICoreWebView2NavigationCompletedEventArgs* args) {
    // A navigation that ended without a new document (failed, a download) leaves the page.
    if (UINT64 id = 0; args != nullptr && SUCCEEDED(args->get_NavigationId(&id))) {
        navigations_.ended(id);
        navigationEnded(id, args);
    }
    // The engine may have made new child windows for the page: they get our drop target too.
    if (dropTarget_ && alive_) {
        if (!takeOverDrops(hostWindow_.handle(), dropTarget_.get())) {
            dropTarget_ = {};
        }
    }
}

// A navigation that got no HTTP answer brings the host's own page (UnreachableService).
void Webview2Webview::navigationEnded(UINT64 id, ICoreWebView2NavigationCompletedEventArgs* args) {
    BOOL success = TRUE;
    COREWEBVIEW2_WEB_ERROR_STATUS status = COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
    if (FAILED(args->get_IsSuccess(&success)) || success ||
        FAILED(args->get_WebErrorStatus(&status))) {
        unreachable_.navigationEnded(id);
        return;
    }
    bool answered = false;
    if (const auto withStatus = ComPtr<ICoreWebView2NavigationCompletedEventArgs>::share(args)
                                    .query<ICoreWebView2NavigationCompletedEventArgs2>(
                                        IID_ICoreWebView2NavigationCompletedEventArgs2)) {
        int code = 0;
        answered = SUCCEEDED(withStatus->get_HttpStatusCode(&code)) && code > 0;
    } else {
        // An older runtime does not say: a download ends as an aborted connection too.
        answered = status == COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_ABORTED;
    }
    unreachable_.navigationFailed(id, navigationFailureOf(status), answered, navigations_.any());
}

void Webview2Webview::onFullscreenChanged(ICoreWebView2*, IUnknown*) {
    BOOL contains = FALSE;
    if (alive_ && SUCCEEDED(webview_->get_ContainsFullScreenElement(&contains)) &&
        callbacks_.fullscreenChanged) {
        callbacks_.fullscreenChanged(contains != FALSE);
    }
}

void Webview2Webview::onGotFocus(ICoreWebView2Controller*, IUnknown*) {
    if (callbacks_.focused) {
        callbacks_.focused();
    }
}

void Webview2Webview::onLostFocus(ICoreWebView2Controller*, IUnknown*) {
    if (callbacks_.blurred) {
        callbacks_.blurred();
    }
}

// Keys pressed in the page reach the engine's windows, not the host's message loop; the
// engine offers them here first, so the menu bar's shortcuts work while the page has focus.
void Webview2Webview::onAcceleratorKey(ICoreWebView2Controller*,
                                       ICoreWebView2AcceleratorKeyPressedEventArgs* event) {
    COREWEBVIEW2_KEY_EVENT_KIND kind = COREWEBVIEW2_KEY_EVENT_KIND_KEY_UP;
    UINT virtualKey = 0;
    INT lParam = 0;
    if (!callbacks_.shortcutKey || FAILED(event->get_KeyEventKind(&kind)) ||
        FAILED(event->get_VirtualKey(&virtualKey)) || FAILED(event->get_KeyEventLParam(&lParam))) {
        return;
    }
    if (kind != COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN &&
        kind != COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN) {
        return;
    }
    const Convenience convenience = convenienceFor(keyPressOf(virtualKey));
    const bool reloads =
        convenience == Convenience::Reload || convenience == Convenience::ReloadBypassingCache;
    // A reload of the host's unreachable page is a reload of the address that failed.
    if (const auto failed = unreachable_.shownFor(); reloads && failed) {
        event->put_Handled(TRUE);
        webview_->Navigate(widen(*failed).c_str());
        return;
    }
    // A stuck page would never act on a reload key: the program reloads it itself.
    if (reloads && unresponsive_.stuck()) {
        event->put_Handled(TRUE);
        mainThread_.post([self = self_] {
            if (*self != nullptr) {
                (*self)->reload();
            }
        });
        return;
    }
    MSG key{};
    key.hwnd = GetAncestor(hostWindow_.handle(), GA_ROOT);
    key.message = kind == COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN ? WM_KEYDOWN : WM_SYSKEYDOWN;
    key.wParam = virtualKey;
    key.lParam = lParam;
    if (callbacks_.shortcutKey(key)) {
        event->put_Handled(TRUE);
    }
}

} // namespace vimlo

namespace vimlo {

void Webview2Webview::onProcessFailed(ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* event) {
    COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
    if (event != nullptr && SUCCEEDED(event->get_ProcessFailedKind(&kind)) &&
        kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE) {
        pageStuck();
        return;
    }
    if (event == nullptr || FAILED(event->get_ProcessFailedKind(&kind)) ||
        (kind != COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED &&
         kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED)) {
        return; // other processes: the engine makes them again itself
    }
    // A page asked to close cannot answer any more: the window goes as asked.
    if (closeQuestion_.pageGone() == CloseQuestion::Step::Close) {
        closeWindowSoon();
        return;
    }
    // Not inside the engine's own event: the web view may be made again.
    mainThread_.post([self = self_, kind] {
        if (*self != nullptr) {
            (*self)->recover(kind);
        }
    });
}

void Webview2Webview::recover(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
    if (!alive_ || rebuilding_) {
        return;
    }
    pageAnswers(); // the process that was stuck, if any, is gone
    const bool render = kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED;
    const ProcessExits::Recovery recovery =
        processExits_.ended(render ? ProcessExits::Process::Render : ProcessExits::Process::Browser,
                            std::chrono::steady_clock::now());
    if (recovery == ProcessExits::Recovery::GiveUp) {
        failEngine(
            "the web view's engine keeps failing: " + std::to_string(ProcessExits::tolerated + 1) +
            " process exits within " + std::to_string(ProcessExits::window.count()) + " seconds");
    }
    if (recovery == ProcessExits::Recovery::Reload && webview_ && SUCCEEDED(webview_->Reload())) {
        return; // the engine shows an error page until the page loads again
    }
    remake();
}

// The browser process is gone and every controller with it: the same window gets a new
// environment, controller and web view, with the same settings, scripts and filters, at
// the address the host sent it to. A close or quit while it waits for the engine ends it
// there: the window closes as asked, the process ends as asked.
void Webview2Webview::remake() {
    forgetEngine();
    rebuilding_ = true;
    const Result<void> rebuilt = rebuild();
    rebuilding_ = false;
    if (closedDuringRebuild_) {
        closeWindowSoon();
        return;
    }
    if (!rebuilt && !quitRequested()) {
        failEngine("the web view's browser process ended and " + rebuilt.error());
    }
}

void Webview2Webview::forgetEngine() {
    navigations_.clear();
    unreachable_.engineGone();
    documents_ = 0;
    closeQuestion_.pageMovedOn();
    presented_ = false;
    answerAwaited_ = false;
    pageHost_->navigationStarted();
    // Handlers of the engine that went find nothing to call.
    *self_ = nullptr;
    self_ = std::make_shared<Webview2Webview*>(this);
    if (dropTarget_) {
        releaseDrops(hostWindow_.handle());
        dropTarget_ = {};
    }
    webview_ = {};
    controller_ = {};
    hostWindow_.destroy();
}

Result<void> Webview2Webview::rebuild() {
    if (!callbacks_.renewEnvironment) {
        return Failure{"no new environment can be made"};
    }
    Result<ComPtr<ICoreWebView2Environment>> fresh =
        callbacks_.renewEnvironment([this] { return closedDuringRebuild_; });
    if (!fresh) {
        return Failure{"could not be started again: " + fresh.error()};
    }
    environment_ = std::move(fresh).value();
    if (const Result<void> made = makeEngine(); !made) {
        return Failure{"the web view could not be made again: " + made.error()};
    }
    if (const Result<void> shown = navigate(address_); !shown) {
        return Failure{"the web view could not be made again: the first page could not be "
                       "loaded: " +
                       shown.error()};
    }
    return succeeded();
}

bool Webview2Webview::waitFor(const std::function<bool()>& done) {
    return runMessagesUntil([&] { return done() || closedDuringRebuild_; }) &&
           !closedDuringRebuild_;
}

} // namespace vimlo

namespace vimlo {

// The window's close request, after CloseQuestion's rule (close_question.h).
bool Webview2Webview::requestClose() {
    if (rebuilding_) {
        closedDuringRebuild_ = true; // the window goes once the rebuild has unwound
        return false;
    }
    return takeCloseStep(closeQuestion_.closeRequested(pageForClose()));
}

bool Webview2Webview::pageMayAsk() const {
    return closeQuestion_.pending() || pageForClose() == CloseQuestion::Page::Shown;
}

CloseQuestion::Page Webview2Webview::pageForClose() const {
    if (!alive_ || !webview_ || documents_ == 0) {
        return CloseQuestion::Page::None;
    }
    return navigations_.any() ? CloseQuestion::Page::Changing : CloseQuestion::Page::Shown;
}

bool Webview2Webview::takeCloseStep(CloseQuestion::Step step) {
    switch (step) {
    case CloseQuestion::Step::Close:
        return true;
    case CloseQuestion::Step::CheckPage:
        checkPageForClose();
        return false;
    case CloseQuestion::Step::AskPage:
        askPageForClose();
        return false;
    case CloseQuestion::Step::Nothing:
        return false;
    }
    return false;
}

// A trivial script must come back within the answer time: a page that is stuck, or whose
// process is gone, does not hold the close.
void Webview2Webview::checkPageForClose() {
    const unsigned round = closeQuestion_.round();
    const bool timed = runAfter(CloseQuestion::answerTime, [self = self_, round] {
        if (*self != nullptr &&
            (*self)->closeQuestion_.answerOverdue(round) == CloseQuestion::Step::Close) {
            (*self)->closeWindowSoon();
        }
    });
    const bool sent = timed && runCloseScript([round](Webview2Webview& webview) {
                          if (webview.takeCloseStep(webview.closeQuestion_.pageResponded(round))) {
                              webview.closeWindowSoon();
                          }
                      });
    if (!sent && closeQuestion_.answerOverdue(round) == CloseQuestion::Step::Close) {
        closeWindowSoon();
    }
}

// A navigation away makes the engine run the page's beforeunload and, when the page asks
// and the user has interacted with it, show its own localized question. The navigation
// starting means the page let go; the page's scripts running again without it, that the
// user chose to stay (the question holds the page's scripts while it is open).
void Webview2Webview::askPageForClose() {
    const unsigned round = closeQuestion_.round();
    if (FAILED(webview_->Navigate(widen(closeQuestionAddress(pageHost_->origin())).c_str()))) {
        if (closeQuestion_.pageGone() == CloseQuestion::Step::Close) {
            closeWindowSoon();
        }
        return;
    }
    runCloseScript(
        [round](Webview2Webview& webview) { webview.closeQuestion_.questionSettled(round); });
}

bool Webview2Webview::runCloseScript(std::function<void(Webview2Webview&)> done) {
    if (!alive_ || !webview_) {
        return false;
    }
    const ComPtr<ICoreWebView2ExecuteScriptCompletedHandler> completed =
        CallbackHandler<ICoreWebView2ExecuteScriptCompletedHandler, HRESULT, LPCWSTR>::make(
            IID_ICoreWebView2ExecuteScriptCompletedHandler,
            [self = self_, done = std::move(done)](HRESULT, LPCWSTR) {
                if (*self != nullptr) {
                    done(**self);
                }
                return S_OK;
            });
    return SUCCEEDED(webview_->ExecuteScript(L"0", completed.get()));
}

bool Webview2Webview::closeNavigationStarting(ICoreWebView2NavigationStartingEventArgs* args) {
    if (!closeQuestion_.expectsLeave()) {
        return false;
    }
    LPWSTR uri = nullptr;
    const HRESULT read = args->get_Uri(&uri);
    if (takeEngineText(read, uri) != closeQuestionAddress(pageHost_->origin())) {
        closeQuestion_.pageMovedOn(); // the page went elsewhere: the question has no answer
        return false;
    }
    // The page let go: it stays as it is until the window and the engine go with it.
    args->put_Cancel(TRUE);
    if (closeQuestion_.leaving() == CloseQuestion::Step::Close) {
        closeWindowSoon();
    }
    return true;
}

void Webview2Webview::closeWindowSoon() {
    // Not inside the engine's own callback: the window, and the web view with it, go from
    // the main thread's loop.
    mainThread_.post([self = self_] {
        if (*self != nullptr && (*self)->callbacks_.closeWindow) {
            (*self)->callbacks_.closeWindow();
        }
    });
}

} // namespace vimlo

namespace vimlo {

// The engine reports a stuck render process again while it stays stuck; a script sent to
// it completes once it answers again (or with its next document).
void Webview2Webview::pageStuck() {
    if (!alive_ || !webview_) {
        return;
    }
    unresponsive_.unresponsive(std::chrono::steady_clock::now());
    showWhetherStuck();
    if (answerAwaited_) {
        return;
    }
    const ComPtr<ICoreWebView2ExecuteScriptCompletedHandler> answered =
        CallbackHandler<ICoreWebView2ExecuteScriptCompletedHandler, HRESULT, LPCWSTR>::make(
            IID_ICoreWebView2ExecuteScriptCompletedHandler, [self = self_](HRESULT, LPCWSTR) {
                if (*self != nullptr) {
                    (*self)->pageAnswers();
                }
                return S_OK;
            });
    answerAwaited_ = SUCCEEDED(webview_->ExecuteScript(L"0", answered.get()));
}

void Webview2Webview::pageAnswers() {
    answerAwaited_ = false;
    unresponsive_.responsive();
    showWhetherStuck();
}

void Webview2Webview::showWhetherStuck() {
    const auto now = std::chrono::steady_clock::now();
    if (unresponsive_.barShown(now) && alive_) {
        if (const Result<void> shown = stuckBar_.show(parent_); !shown) {
            std::fprintf(stderr,
                         "web view: the bar of a page that does not respond could not "
                         "be shown: %s\n",
                         shown.error().c_str());
        }
    } else {
        stuckBar_.hide();
    }
    const unsigned look = ++stuckLooks_;
    if (const auto next = unresponsive_.nextChange(now)) {
        // Without a timer the bar shows at the engine's next report instead.
        (void)runAfter(std::chrono::ceil<std::chrono::milliseconds>(*next - now),
                       [self = self_, look] {
                           if (*self != nullptr && (*self)->stuckLooks_ == look) {
                               (*self)->showWhetherStuck();
                           }
                       });
    }
}

void Webview2Webview::reload() {
    if (!alive_ || !webview_ || rebuilding_) {
        return;
    }
    if (unresponsive_.stuck()) {
        restartStuckPage();
    } else {
        webview_->Reload();
    }
}

// The engine ends a render process with the last web view that uses it, and a stuck one
// would never start the reload itself: the web view goes, and the same window gets a new
// one from the same environment, at the stuck page's address.
void Webview2Webview::restartStuckPage() {
    LPWSTR source = nullptr;
    const HRESULT read = webview_->get_Source(&source);
    std::string address = takeEngineText(read, source);
    if (FAILED(read) || address.empty()) {
        address = address_;
    }
    pageAnswers();
    controller_->Close();
    forgetEngine();
    rebuilding_ = true;
    Result<void> made = makeEngine();
    if (made) {
        made = show(address);
    }
    rebuilding_ = false;
    if (closedDuringRebuild_) {
        closeWindowSoon();
        return;
    }
    if (!made && !quitRequested()) {
        failEngine("the page that did not respond could not be loaded again: " + made.error());
    }
}

} // namespace vimlo
