#include "webview/webview2/unreachable_service.h"

#include <cstdio>

#include "config/build_settings.h"
#include "conveniences/unreachable_page.h"
#include "webview/webview2/message_wait.h"

namespace vimlo {

UnreachableService::UnreachableService(UiLanguage language, Engine engine)
    : language_(language), engine_(std::move(engine)) {}

UnreachableService::~UnreachableService() {
    *self_ = nullptr;
}

void UnreachableService::navigationStarting(UINT64 id, const std::string& address) {
    if (pageSent_) {
        pageSent_ = false;
        pageNavigation_ = id; // the first to start after the page was sent is the page's
    }
    addresses_[id] = address;
}

void UnreachableService::documentCommitted(UINT64 id) {
    addresses_.erase(id);
    if (pageNavigation_ == id) {
        pageNavigation_.reset();
        retryAfter(retries_.pageShown());
        return;
    }
    retries_.otherPageShown();
    stopRetrying();
}

void UnreachableService::navigationFailed(UINT64 id, NavigationFailure failure, bool answered,
                                          bool othersUnderWay) {
    const auto started = addresses_.find(id);
    if (started == addresses_.end()) {
        return; // its document was shown: a failure after an answer is the service's
    }
    const std::string address = started->second;
    addresses_.erase(started);
    if (pageNavigation_ == id) {
        pageNavigation_.reset();
    }
    if (answered || othersUnderWay || !showsUnreachablePage(failure)) {
        return;
    }
    show(address, failure);
}

void UnreachableService::navigationEnded(UINT64 id) {
    addresses_.erase(id);
}

void UnreachableService::engineGone() {
    addresses_.clear();
    pageSent_ = false;
    pageNavigation_.reset();
    retries_.otherPageShown();
    stopRetrying();
}

std::optional<std::string> UnreachableService::shownFor() const {
    return retries_.pageShowing() ? std::optional(retries_.failedAddress()) : std::nullopt;
}

void UnreachableService::show(const std::string& failedAddress, NavigationFailure failure) {
    retries_.pageSent(failedAddress);
    stopRetrying();
    const std::string page =
        unreachablePageHtml(failedAddress, build::serviceHost, failure, language_);
    pageSent_ = engine_.showPage(page);
    if (pageSent_) {
        watchNetwork();
    }
}

void UnreachableService::stopRetrying() {
    ++round_;
}

void UnreachableService::retryAfter(std::chrono::milliseconds delay) {
    const unsigned round = ++round_;
    // Without a timer the page still has its Retry, and the network's return.
    (void)runAfter(delay, [self = self_, round] {
        if (*self != nullptr && (*self)->round_ == round) {
            (*self)->retryNow();
        }
    });
}

void UnreachableService::retryNow() {
    if (!retries_.retryDue()) {
        return;
    }
    // A load under way (a Retry, a reload, a link elsewhere) is not interrupted: the script
    // is not sent then, and the page asks again later if it is still there.
    engine_.runScript(unreachablePageRetryScript);
    retryAfter(retries_.nextDelay());
}

void UnreachableService::networkBack() {
    if (retries_.networkBack()) {
        retryNow();
    }
}

// Once, when the page is first needed: most runs never lose the service.
void UnreachableService::watchNetwork() {
    if (networkWatchTried_) {
        return;
    }
    networkWatchTried_ = true;
    Result<std::unique_ptr<NetworkWatch>> watch = NetworkWatch::start([self = self_] {
        if (*self != nullptr) {
            (*self)->networkBack();
        }
    });
    if (!watch) {
        std::fprintf(stderr,
                     "web view: the network's return is not watched (%s); the page "
                     "retries on its own\n",
                     watch.error().c_str());
        return;
    }
    network_ = std::move(watch).value();
}

} // namespace vimlo
