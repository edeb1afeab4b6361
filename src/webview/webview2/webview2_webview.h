#pragma once

#include <windows.h>

#include <ole2.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "base/result.h"
#include "config/window_settings.h"
#include "conveniences/process_exits.h"
#include "conveniences/unresponsive_page.h"
#include "http/http_message.h"
#include "platform/win32/com_ptr.h"
#include "ports/main_thread.h"
#include "ports/predefined_action.h"
#include "ports/webview.h"
#include "shell/close_question.h"
#include "shell/navigations_under_way.h"
#include "shell/page_host.h"
#include "webview/webview2/unreachable_service.h"
#include "webview/webview2/unresponsive_bar.h"
#include "webview/webview2/webview2_abi.h"
#include "webview/webview2/webview2_environment.h"
#include "webview/webview2/webview2_parent_window.h"

namespace vimlo {

// What the web view tells its window.
struct Webview2Callbacks {
    std::function<void(bool fullscreen)> fullscreenChanged;
    std::function<void()> focused;
    std::function<void()> blurred;
    // A key the page did not take first: true when it was one of the window's shortcuts.
    std::function<bool(MSG& key)> shortcutKey;
    // A new environment for the window's profile, once the engine's browser process is gone;
    // its wait ends early once `givenUp` holds.
    std::function<Result<ComPtr<ICoreWebView2Environment>>(const std::function<bool()>& givenUp)>
        renewEnvironment;
    // The page let the window's close go ahead (or could not answer): the window goes.
    // Called from the main thread's loop, never inside an engine callback.
    std::function<void()> closeWindow;
};

// One request of the engine waiting for the host's answer.
struct EngineRequest {
    ComPtr<ICoreWebView2Environment> environment;
    ComPtr<ICoreWebView2WebResourceRequestedEventArgs> event;
    ComPtr<ICoreWebView2Deferral> deferral; // none when the engine gave no deferral

    // Puts the response on the request and lets the engine go on; on the main thread only.
    void finish(const HttpResponse& response) const;
};

// The WebView2 web view of a window: controller in a host child window, engine settings,
// new-window and close requests, full screen and focus; what pages ask of the host goes to
// its page host. Made and used on the main thread only.
class Webview2Webview final : public Webview {
  public:
    // Makes the web view inside `parent`, showing nothing until it is sent to an address.
    static Result<std::unique_ptr<Webview2Webview>>
    create(std::unique_ptr<PageHost> pageHost, MainThread& mainThread,
           ICoreWebView2Environment* environment, HWND parent, const WindowSettings& settings,
           Theme theme, Webview2Callbacks callbacks);
    ~Webview2Webview() override;
    Webview2Webview(const Webview2Webview&) = delete;
    Webview2Webview& operator=(const Webview2Webview&) = delete;

    const std::string& label() const override { return pageHost_->webviewLabel(); }
    const std::string& windowLabel() const override { return pageHost_->windowLabel(); }
    bool isAlive() const override { return alive_; }
    PhysicalPosition position() const override;
    PhysicalSize size() const override;
    Result<void> navigate(const std::string& address) override;
    using Webview::evaluateScript;
    void evaluateScript(const std::string& script, std::function<void()> ran) override;
    void runEditingCommand(PredefinedAction action) override;

    // The host window and the engine follow the window's client area.
    void fitToWindow();
    // Moves the keyboard focus into the page.
    void takeFocus();

    // The window's close request (CloseQuestion's rule): true when the window may go at once.
    // Otherwise the page is asked first, and the window goes through the closeWindow
    // callback once the page lets go or cannot answer; a page that asks to stay keeps it.
    bool requestClose();
    // True when a close request would ask the page (or one is being asked already).
    bool pageMayAsk() const;

  private:
    Webview2Webview(std::unique_ptr<PageHost> pageHost, MainThread& mainThread,
                    ICoreWebView2Environment* environment, HWND parent,
                    const WindowSettings& settings, Theme theme, Webview2Callbacks callbacks);
    // The engine's part inside the parent: host window, controller, settings, handlers and
    // scripts. Made with the web view, and again after the engine went.
    Result<void> makeEngine();
    // Once the web view has its first address: its size, visibility and focus, then what the
    // user does to it (drops, focus, keys, full screen). Never an empty engine on screen.
    void present();
    Result<void> createController(bool incognito);
    void preferColorScheme(Theme theme);
    Result<void> installHandlers();
    Result<void> installRequestRouting();
    Result<void> addDocumentScript(const std::string& script);
    void installDropHandling();
    // After an engine process exit: the page again, or the whole engine again.
    void recover(COREWEBVIEW2_PROCESS_FAILED_KIND kind);
    void remake();
    // Lets the engine objects of this web view go; their late callbacks find nothing.
    void forgetEngine();
    // Sends the engine to `address` and, the first time, puts the web view on screen.
    Result<void> show(const std::string& address);
    // The page's render process stopped answering (the engine says so), or answers again.
    void pageStuck();
    void pageAnswers();
    void showWhetherStuck();
    // Reload, from the bar or a key: a stuck page's process is ended first.
    void reload();
    void restartStuckPage();
    Result<void> rebuild();
    // Runs the message loop until `done` holds; false when the loop was asked to quit or a
    // close during a rebuild ended the wait.
    bool waitFor(const std::function<bool()>& done);
    // The close request's steps: what the page shows, and the step CloseQuestion decided.
    CloseQuestion::Page pageForClose() const;
    // Does `step`; true when it is Close (the caller lets the window go).
    bool takeCloseStep(CloseQuestion::Step step);
    void checkPageForClose();
    void askPageForClose();
    void closeWindowSoon();
    // A script for the close question whose completion (or failure) runs `done` while this
    // web view lives; false when the engine refused it.
    bool runCloseScript(std::function<void(Webview2Webview&)> done);
    // A main-frame navigation that starts: true when it is the one the close question sent
    // (then cancelled, and the window closes).
    bool closeNavigationStarting(ICoreWebView2NavigationStartingEventArgs* args);

    // A handler object whose Invoke calls `method` while this web view lives.
    template <typename Interface, typename... Args>
    ComPtr<Interface> bind(const GUID& iid, void (Webview2Webview::*method)(Args...));

    void onWebResourceRequested(ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* event);
    void onWebMessage(ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* event);
    void onNewWindow(ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* event);
    void onCloseRequested(ICoreWebView2*, IUnknown*);
    void onTitleChanged(ICoreWebView2*, IUnknown*);
    void onNavigationStarting(ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs*);
    void onFrameNavigationStarting(ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs*);
    void onContentLoading(ICoreWebView2*, ICoreWebView2ContentLoadingEventArgs*);
    void onNavigationCompleted(ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs*);
    void navigationEnded(UINT64 id, ICoreWebView2NavigationCompletedEventArgs* args);
    void onFullscreenChanged(ICoreWebView2*, IUnknown*);
    void onGotFocus(ICoreWebView2Controller*, IUnknown*);
    void onLostFocus(ICoreWebView2Controller*, IUnknown*);
    void onAcceleratorKey(ICoreWebView2Controller*, ICoreWebView2AcceleratorKeyPressedEventArgs*);
    void onProcessFailed(ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* event);

    const std::unique_ptr<PageHost> pageHost_;
    MainThread& mainThread_;
    const Webview2Callbacks callbacks_;
    // What the web view was made from, to make it again after the engine's browser exit.
    const HWND parent_;
    const WindowSettings settings_;
    const Theme theme_;
    ComPtr<ICoreWebView2Environment> environment_;
    Webview2ParentWindow hostWindow_;
    ComPtr<ICoreWebView2Controller> controller_;
    ComPtr<ICoreWebView2> webview_;
    ComPtr<IDropTarget> dropTarget_;
    // Where the host sent the web view; a web view made anew shows it again.
    std::string address_;
    bool presented_ = false;
    ProcessExits processExits_;
    UnresponsivePage unresponsive_;
    UnresponsiveBar stuckBar_;
    UnreachableService unreachable_;
    // Each showWhetherStuck plans one later look; a newer plan makes the older one void.
    unsigned stuckLooks_ = 0;
    // A script sent to a stuck page: its completion says the page answers again.
    bool answerAwaited_ = false;
    // A rebuild waits for the engine in nested loops, where the user may close the window:
    // the close ends the waits, and the window goes once the rebuild has unwound.
    bool rebuilding_ = false;
    bool closedDuringRebuild_ = false;
    // From each main-frame NavigationStarting to its ContentLoading or NavigationCompleted:
    // a script sent while one is under way would run in the next document, not in the one it
    // was made for.
    NavigationsUnderWay navigations_;
    // Documents committed in this engine web view: none yet means nothing a close could ask.
    unsigned documents_ = 0;
    CloseQuestion closeQuestion_;
    // The close question's navigation was sent and has not started yet: when it starts, the
    // page let go (even after its scripts ran again); another navigation ends the wait.
    bool closeNavigationSent_ = false;
    bool alive_ = true;
    // Cleared when the web view goes, so that late engine callbacks find nothing to call.
    std::shared_ptr<Webview2Webview*> self_ = std::make_shared<Webview2Webview*>(this);
};

} // namespace vimlo
