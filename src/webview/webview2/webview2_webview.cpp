#include "webview/webview2/webview2_webview.h"

#include <array>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/scheme_answer.h"
#include "content/scheme_routing.h"
#include "platform/win32/wide_text.h"
#include "shell/app_state.h"
#include "shell/page_scripts.h"
#include "webview/webview2/callback_handler.h"
#include "webview/webview2/engine_settings.h"
#include "webview/webview2/file_drop_target.h"
#include "webview/webview2/message_wait.h"
#include "webview/webview2/web_resource_exchange.h"
#include "webview/webview2/webview2_environment.h"

namespace vimlo {
namespace {

constexpr std::array<std::string_view, 2> hostSchemes = {contentSchemeName, bridgeSchemeName};

// A page that keeps sending calls with a wrong key cannot make the host hold its requests
// without bound.
constexpr std::size_t maxUnansweredCalls = 64;

std::string engineError(const char* what, HRESULT result) {
    return std::string(what) + ": " + hresultText(result);
}

std::string firstAddress(const WindowSettings& settings, const LocalOrigin& origin) {
    if (settings.url.kind != WebviewUrl::Kind::Local) {
        return settings.url.value;
    }
    const std::string& path = settings.url.value;
    if (path == "index.html") {
        return origin.firstAddress();
    }
    return origin.windowOrigin() + (path.starts_with('/') ? path : "/" + path);
}

} // namespace

void EngineRequest::finish(const HttpResponse& response) const {
    putWebResourceResponse(environment.get(), event.get(), response);
    if (deferral) {
        deferral->Complete();
    }
}

Webview2Webview::Webview2Webview(AppState& app, ICoreWebView2Environment* environment,
                                 const WindowSettings& settings, Webview2Hooks hooks)
    : app_(app), label_(settings.label),
      windowLabel_(settings.label), origin_{OriginStyle::HostPerScheme, settings.useHttpsScheme},
      gate_(app.record.accessList, origin_, app.bridgeKey, firstAddress(settings, origin_)),
      router_(gate_, app.services), hooks_(std::move(hooks)),
      environment_(ComPtr<ICoreWebView2Environment>::share(environment)) {}

Webview2Webview::~Webview2Webview() {
    *self_ = nullptr;
    unanswered_.clear();
    pending_->waiting.clear();
    if (controller_) {
        controller_->Close();
    }
}

Webview2WebviewResult Webview2Webview::create(AppState& app, ICoreWebView2Environment* environment,
                                              HWND parent, const WindowSettings& settings,
                                              Theme theme, Webview2Hooks hooks) {
    std::unique_ptr<Webview2Webview> webview(
        new Webview2Webview(app, environment, settings, std::move(hooks)));
    if (std::string error = webview->make(parent, settings, theme); !error.empty()) {
        return {nullptr, std::move(error)};
    }
    return {std::move(webview), {}};
}

std::string Webview2Webview::make(HWND parent, const WindowSettings& settings, Theme theme) {
    if (std::string error = host_.create(parent); !error.empty()) {
        return "the web view's host window could not be made: " + error;
    }
    if (std::string error = createController(settings.incognito); !error.empty()) {
        return error;
    }
    if (const HRESULT result = controller_->get_CoreWebView2(webview_.put());
        FAILED(result) || !webview_) {
        return engineError("the web view could not be reached",
                           FAILED(result) ? result : E_POINTER);
    }
    preferColorScheme(theme);

    ComPtr<ICoreWebView2Settings> engineSettings;
    if (const HRESULT result = webview_->get_Settings(engineSettings.put());
        FAILED(result) || !engineSettings) {
        return engineError("the engine settings could not be reached",
                           FAILED(result) ? result : E_POINTER);
    }
    if (std::string error = applyEngineSettings(engineSettings.get(), settings); !error.empty()) {
        return error;
    }
    if (std::string error = installHandlers(); !error.empty()) {
        return error;
    }

    const DocumentScriptInputs inputs{app_.record.config,   origin_,
                                      app_.osName,          app_.bridgeKey,
                                      app_.invokeScript,    "window.chrome.webview.postMessage",
                                      windowLabel_,         label_,
                                      app_.serviceScripts()};
    const std::vector<std::string> scripts = documentStartScripts(inputs);
    // The message channel first, with its receiver; then the request routes; then the rest.
    if (std::string error = addDocumentScript(scripts.front()); !error.empty()) {
        return error;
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
    if (std::string error = installRequestRouting(); !error.empty()) {
        return error;
    }
    for (std::size_t i = 1; i < scripts.size(); ++i) {
        if (std::string error = addDocumentScript(scripts[i]); !error.empty()) {
            return error;
        }
    }
    if (std::string error = navigate(firstAddress(settings, origin_)); !error.empty()) {
        return error;
    }

    fitToWindow();
    if (settings.visible) {
        controller_->put_IsVisible(TRUE);
    }
    if (settings.focus) {
        takeFocus();
    }
    if (settings.dragDropEnabled) {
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
    return {};
}

std::string Webview2Webview::createController(bool incognito) {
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
                host_.handle(), options.get(), done.get());
        }
    } else {
        started = environment_->CreateCoreWebView2Controller(host_.handle(), done.get());
    }
    if (FAILED(started)) {
        return engineError("the web view controller could not be made", started);
    }
    if (!runMessagesUntil([&waiting] { return waiting->completed; })) {
        return "the web view controller could not be made: the message loop ended";
    }
    if (FAILED(waiting->result)) {
        return engineError("the web view controller could not be made", waiting->result);
    }
    controller_ = waiting->controller;
    return {};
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

std::string Webview2Webview::installHandlers() {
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
        {"NewWindowRequested",
         webview_->add_NewWindowRequested(
             bind<ICoreWebView2NewWindowRequestedEventHandler>(
                 IID_ICoreWebView2NewWindowRequestedEventHandler, &Webview2Webview::onNewWindow)
                 .get(),
             &token)},
    };
    for (const auto& [name, result] : steps) {
        if (FAILED(result)) {
            return std::string("the web view's ") + name +
                   " handler could not be installed: " + hresultText(result);
        }
    }
    return {};
}

std::string Webview2Webview::installRequestRouting() {
    const auto withSourceKinds = webview_.query<ICoreWebView2_22>(IID_ICoreWebView2_22);
    for (const std::string_view scheme : hostSchemes) {
        const std::wstring pattern = widen(requestFilterPattern(origin_, scheme));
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
    return {};
}

std::string Webview2Webview::addDocumentScript(const std::string& script) {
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
    if (!runMessagesUntil([&waiting] { return waiting->completed; })) {
        return "a page script could not be added: the message loop ended";
    }
    if (FAILED(waiting->result)) {
        return engineError("a page script could not be added", waiting->result);
    }
    return {};
}

std::string Webview2Webview::navigate(const std::string& address) {
    if (const HRESULT result = webview_->Navigate(widen(address).c_str()); FAILED(result)) {
        return engineError("the first page could not be loaded", result);
    }
    return {};
}

void Webview2Webview::installDropHandling() {
    AppState& app = app_;
    const std::string label = label_;
    dropTarget_ = FileDropTarget::make(
        host_.handle(), [&app, label](std::string_view event, const nlohmann::json& payload) {
            app.emit(event, payload, EventTarget{EventTarget::Kind::Webview, label});
        });
    takeOverDrops(host_.handle(), dropTarget_.get());
}

PhysicalPosition Webview2Webview::position() const {
    if (host_.handle() == nullptr) {
        return {};
    }
    RECT rect{};
    GetWindowRect(host_.handle(), &rect);
    POINT origin{rect.left, rect.top};
    ScreenToClient(GetParent(host_.handle()), &origin);
    return {origin.x, origin.y};
}

PhysicalSize Webview2Webview::size() const {
    RECT rect{};
    if (host_.handle() != nullptr) {
        GetClientRect(host_.handle(), &rect);
    }
    return {static_cast<std::uint32_t>(rect.right - rect.left),
            static_cast<std::uint32_t>(rect.bottom - rect.top)};
}

void Webview2Webview::evaluateScript(const std::string& script, std::function<void()> ran) {
    if (!alive_ || !webview_) {
        if (ran) {
            ran();
        }
        return;
    }
    if (!ran) {
        // No completion handler: the result is never read.
        webview_->ExecuteScript(widen(script).c_str(), nullptr);
        return;
    }
    const ComPtr<ICoreWebView2ExecuteScriptCompletedHandler> completed =
        CallbackHandler<ICoreWebView2ExecuteScriptCompletedHandler, HRESULT, LPCWSTR>::make(
            IID_ICoreWebView2ExecuteScriptCompletedHandler, [ran](HRESULT, LPCWSTR) {
                ran();
                return S_OK;
            });
    if (FAILED(webview_->ExecuteScript(widen(script).c_str(), completed.get()))) {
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
    const RECT client = host_.fitToParent();
    if (alive_ && controller_) {
        controller_->put_Bounds(client);
    }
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
    LPWSTR text = nullptr;
    const HRESULT read = request->get_Uri(&text);
    const std::string address = takeEngineText(read, text);
    const std::optional<std::string_view> scheme = routeScheme(address, origin_, hostSchemes);
    if (!scheme) {
        return;
    }
    EngineRequest pending{
        environment_, ComPtr<ICoreWebView2WebResourceRequestedEventArgs>::share(event), {}};
    event->GetDeferral(pending.deferral.put());
    std::string handlerAddress = rewriteForHandler(address, origin_, *scheme);
    if (*scheme == contentSchemeName) {
        answerContent(std::move(pending), std::move(handlerAddress));
    } else {
        answerBridge(std::move(pending), request.get(), std::move(handlerAddress));
    }
}

void Webview2Webview::answerContent(EngineRequest request, std::string address) {
    const LocalOrigin origin = origin_;
    if (!request.deferral) {
        // The answer must be on the event before the handler returns.
        request.finish(answerContentRequest(app_.record.content, origin,
                                            app_.record.config.responseHeaders, address));
        return;
    }
    // Engine objects stay on the main thread: the worker gets only the request's number.
    const std::uint64_t number = pending_->next++;
    pending_->waiting.emplace(number, std::move(request));
    AppState& app = app_;
    std::weak_ptr<PendingAnswers> pending = pending_;
    app.tasks.run([&app, origin, number, pending, address = std::move(address)] {
        HttpResponse response = answerContentRequest(app.record.content, origin,
                                                     app.record.config.responseHeaders, address);
        app.loop->post([pending, number, response = std::move(response)] {
            const std::shared_ptr<PendingAnswers> answers = pending.lock();
            if (!answers) {
                return;
            }
            const auto found = answers->waiting.find(number);
            if (found != answers->waiting.end()) {
                const EngineRequest answered = std::move(found->second);
                answers->waiting.erase(found);
                answered.finish(response);
            }
        });
    });
}

void Webview2Webview::answerBridge(EngineRequest request,
                                   ICoreWebView2WebResourceRequest* engineRequest,
                                   std::string address) {
    HttpRequest read = readWebResourceRequest(engineRequest);
    read.url = std::move(address);
    router_.handleSchemeRequest(std::move(read), alive_, labels(),
                                [self = self_, request](std::optional<HttpResponse> response) {
                                    if (response) {
                                        request.finish(*response);
                                    } else if (*self != nullptr) {
                                        (*self)->holdDroppedCall(request);
                                    }
                                });
}

void Webview2Webview::holdDroppedCall(EngineRequest request) {
    unanswered_.push_back(std::move(request));
    if (unanswered_.size() > maxUnansweredCalls) {
        unanswered_.pop_front();
    }
}

void Webview2Webview::releaseDroppedCalls() {
    unanswered_.clear();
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
    const std::string pageUrl = takeEngineText(sourceRead, source);
    router_.handleChannelMessage(message, pageUrl, labels(), [self = self_](std::string script) {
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
    releaseDroppedCalls();
    app_.events.forgetWebview(label_);
    if (dropTarget_) {
        releaseDrops(host_.handle());
    }
    host_.destroy();
    // The engine is let go once its own event handler has returned.
    app_.loop->post([controller = std::exchange(controller_, {})] { controller->Close(); });
}

void Webview2Webview::onTitleChanged(ICoreWebView2*, IUnknown*) {
    // The window title does not follow the page's title.
}

void Webview2Webview::onNavigationStarting(ICoreWebView2*,
                                           ICoreWebView2NavigationStartingEventArgs*) {
    // Every navigation is allowed. The page that made the dropped calls is going away.
    releaseDroppedCalls();
}

void Webview2Webview::onContentLoading(ICoreWebView2*, ICoreWebView2ContentLoadingEventArgs*) {
    // The page that registered listeners is gone: its callback ids must not reach the next
    // document, which may be of another origin.
    app_.events.forgetWebview(label_);
}

void Webview2Webview::onNavigationCompleted(ICoreWebView2*,
                                            ICoreWebView2NavigationCompletedEventArgs*) {
    // The engine may have made new child windows for the page: they get our drop target too.
    if (dropTarget_ && alive_) {
        takeOverDrops(host_.handle(), dropTarget_.get());
    }
}

void Webview2Webview::onFullscreenChanged(ICoreWebView2*, IUnknown*) {
    BOOL contains = FALSE;
    if (alive_ && SUCCEEDED(webview_->get_ContainsFullScreenElement(&contains)) &&
        hooks_.fullscreenChanged) {
        hooks_.fullscreenChanged(contains != FALSE);
    }
}

void Webview2Webview::onGotFocus(ICoreWebView2Controller*, IUnknown*) {
    if (hooks_.focused) {
        hooks_.focused();
    }
}

void Webview2Webview::onLostFocus(ICoreWebView2Controller*, IUnknown*) {
    if (hooks_.blurred) {
        hooks_.blurred();
    }
}

// Keys pressed in the page reach the engine's windows, not the host's message loop; the
// engine offers them here first, so the menu bar's shortcuts work while the page has focus.
void Webview2Webview::onAcceleratorKey(ICoreWebView2Controller*,
                                       ICoreWebView2AcceleratorKeyPressedEventArgs* event) {
    COREWEBVIEW2_KEY_EVENT_KIND kind = COREWEBVIEW2_KEY_EVENT_KIND_KEY_UP;
    UINT virtualKey = 0;
    INT lParam = 0;
    if (!hooks_.shortcutKey || FAILED(event->get_KeyEventKind(&kind)) ||
        FAILED(event->get_VirtualKey(&virtualKey)) || FAILED(event->get_KeyEventLParam(&lParam))) {
        return;
    }
    if (kind != COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN &&
        kind != COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN) {
        return;
    }
    MSG key{};
    key.hwnd = GetAncestor(host_.handle(), GA_ROOT);
    key.message = kind == COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN ? WM_KEYDOWN : WM_SYSKEYDOWN;
    key.wParam = virtualKey;
    key.lParam = lParam;
    if (hooks_.shortcutKey(key)) {
        event->put_Handled(TRUE);
    }
}

} // namespace vimlo
