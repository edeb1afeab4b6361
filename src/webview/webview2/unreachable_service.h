#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "conveniences/navigation_failure.h"
#include "conveniences/ui_texts.h"
#include "conveniences/unreachable_retries.h"
#include "webview/webview2/network_watch.h"

namespace vimlo {

// A main-frame navigation that got no HTTP answer shows the host's own page in place of
// the engine's, for the failed address (see conveniences/unreachable_page.h). While it is
// shown the page is asked to probe again on a growing delay and at once when Windows
// reports the network back; the page loads the failed address as soon as the service
// answers. The page is given to the engine as a string, so it has an origin of its own that
// no page of the service can script.
class UnreachableService {
  public:
    struct Engine {
        // Shows the page; false when the engine refused it.
        std::function<bool(const std::string& html)> showPage;
        // Runs a script in the page shown (nothing while a navigation is under way).
        std::function<void(const char* script)> runScript;
    };

    UnreachableService(UiLanguage language, Engine engine);
    ~UnreachableService();
    UnreachableService(const UnreachableService&) = delete;
    UnreachableService& operator=(const UnreachableService&) = delete;

    // What the engine reports of the main frame's navigations, by their ids.
    void navigationStarting(UINT64 id, const std::string& address);
    void documentCommitted(UINT64 id);
    // The navigation ended without a document of its own. `answered`: an HTTP answer came
    // (the service's to show, an error included); `othersUnderWay`: another navigation will
    // still replace the page.
    void navigationFailed(UINT64 id, NavigationFailure failure, bool answered, bool othersUnderWay);
    void navigationEnded(UINT64 id);
    // The engine's web view was made anew: nothing it reported holds any more.
    void engineGone();
    // The address the page shown stands for: the failed one while the host's page is shown,
    // none otherwise.
    std::optional<std::string> shownFor() const;

  private:
    void show(const std::string& failedAddress, NavigationFailure failure);
    void stopRetrying();
    void retryAfter(std::chrono::milliseconds delay);
    void retryNow();
    void networkBack();
    void watchNetwork();

    UiLanguage language_;
    Engine engine_;
    // The addresses of the navigations under way.
    std::map<UINT64, std::string> addresses_;
    UnreachableRetries retries_;
    // The host's page was sent and its navigation has not started yet; then its id, until
    // its document is shown.
    bool pageSent_ = false;
    std::optional<UINT64> pageNavigation_;
    // Each planned retry carries the round it was planned in; a newer round voids it.
    unsigned round_ = 0;
    std::unique_ptr<NetworkWatch> network_;
    bool networkWatchTried_ = false;
    // Cleared when this goes, so that a planned retry finds nothing to call.
    std::shared_ptr<UnreachableService*> self_ = std::make_shared<UnreachableService*>(this);
};

} // namespace vimlo
