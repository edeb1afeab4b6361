#include "shell/page_host.h"

#include <utility>

#include "access/bridge_request.h"
#include "content/scheme_answer.h"
#include "content/scheme_routing.h"
#include "shell/page_events.h"

namespace vimlo {
namespace {

// Takes the reply kept under `number` out of `replies`, if it is still there.
std::optional<SchemeReply> takeReply(std::map<std::uint64_t, SchemeReply>& replies,
                                     std::uint64_t number) {
    const auto found = replies.find(number);
    if (found == replies.end()) {
        return std::nullopt;
    }
    SchemeReply reply = std::move(found->second);
    replies.erase(found);
    return reply;
}

} // namespace

std::optional<HttpResponse> answerWithoutWebview(const HttpRequest& request,
                                                 const LocalOrigin& origin) {
    if (routeScheme(request.url, origin, hostSchemeNames) != bridgeSchemeName) {
        return std::nullopt;
    }
    // The request's own checks still answer, ending in the 500 of a gone web view for a POST.
    return std::get<HttpResponse>(readBridgeRequest(request, false, "", ""));
}

std::string firstPageAddress(const WindowSettings& settings, const LocalOrigin& origin) {
    if (settings.url.kind != WebviewUrl::Kind::Local) {
        return settings.url.value;
    }
    const std::string& path = settings.url.value;
    if (path == "index.html") {
        return origin.firstAddress();
    }
    return origin.windowOrigin() + (path.starts_with('/') ? path : "/" + path);
}

// The gate's application address is the local origin's root on every platform, whatever
// the window first shows.
PageHost::PageHost(PageHostParts parts, std::string windowLabel, std::string webviewLabel)
    : parts_(std::move(parts)), windowLabel_(std::move(windowLabel)),
      webviewLabel_(std::move(webviewLabel)),
      gate_(parts_.accessList, parts_.origin, parts_.bridgeKey, parts_.origin.firstAddress()),
      router_(gate_, parts_.services),
      droppedCallLog_([loop = &parts_.loop, alive = std::weak_ptr<Pending>(pending_)](
                          std::chrono::milliseconds delay, std::function<void()> task) {
          loop->postAfter(delay, [alive, task = std::move(task)] {
              if (!alive.expired()) {
                  task();
              }
          });
      }) {}

PageHost::~PageHost() {
    closed();
    pending_->replies.clear();
}

std::vector<std::string> PageHost::documentScripts() const {
    return documentStartScripts(parts_.scripts);
}

bool PageHost::isHostScheme(std::string_view address) const {
    return routeScheme(address, parts_.origin, hostSchemeNames).has_value();
}

void PageHost::schemeRequest(HttpRequest request, SchemeReply reply, bool canWait) {
    const std::optional<std::string_view> scheme =
        routeScheme(request.url, parts_.origin, hostSchemeNames);
    if (!scheme) {
        return;
    }
    request.url = rewriteForHandler(request.url, parts_.origin, *scheme);
    if (*scheme == contentSchemeName) {
        answerContent(std::move(request.url), std::move(reply), canWait);
    } else {
        answerBridge(std::move(request), std::move(reply));
    }
}

void PageHost::answerContent(std::string address, SchemeReply reply, bool canWait) {
    if (!canWait) {
        reply.answer(
            answerContentRequest(parts_.content, parts_.origin, parts_.responseHeaders, address));
        return;
    }
    const std::uint64_t number = pending_->next++;
    pending_->replies.emplace(number, std::move(reply));
    std::weak_ptr<Pending> pending = pending_;
    parts_.tasks.run([content = &parts_.content, origin = parts_.origin,
                      headers = &parts_.responseHeaders, loop = &parts_.loop, number, pending,
                      address = std::move(address)] {
        HttpResponse response = answerContentRequest(*content, origin, *headers, address);
        loop->post([pending, number, response = std::move(response)] {
            const std::shared_ptr<Pending> answers = pending.lock();
            if (!answers) {
                return; // the web view went first
            }
            if (const auto waiting = takeReply(answers->replies, number)) {
                waiting->answer(response);
            }
        });
    });
}

void PageHost::answerBridge(HttpRequest request, SchemeReply reply) {
    // A dropped call is reported while the router still runs; an answer may come later.
    auto shared = std::make_shared<SchemeReply>(std::move(reply));
    router_.handleSchemeRequest(std::move(request), alive_, {windowLabel_, webviewLabel_},
                                [this, shared](BridgeOutcome outcome) {
                                    if (const auto* response =
                                            std::get_if<HttpResponse>(&outcome)) {
                                        shared->answer(*response);
                                    } else if (std::holds_alternative<TransportFailed>(outcome)) {
                                        shared->fail();
                                    } else {
                                        holdDroppedCall(std::move(*shared));
                                    }
                                });
}

void PageHost::holdDroppedCall(SchemeReply reply) {
    droppedCallLog_.dropped();
    if (!alive_) {
        return; // the engine has let the request go with its web view
    }
    auto& dropped = pending_->dropped;
    const std::uint64_t number = pending_->next++;
    dropped.emplace(number, std::move(reply));
    if (dropped.size() > maxDroppedCalls) {
        const SchemeReply oldest = std::move(dropped.begin()->second);
        dropped.erase(dropped.begin());
        oldest.fail();
    }
    parts_.loop.postAfter(droppedCallLifetime,
                          [pending = std::weak_ptr<Pending>(pending_), number] {
                              const std::shared_ptr<Pending> held = pending.lock();
                              if (!held) {
                                  return;
                              }
                              if (const auto expired = takeReply(held->dropped, number)) {
                                  expired->fail();
                              }
                          });
}

void PageHost::failDroppedCalls() {
    for (auto& [number, reply] : std::exchange(pending_->dropped, {})) {
        reply.fail();
    }
}

void PageHost::channelMessage(std::string_view text, std::string sender, SenderScript runInSender) {
    if (!alive_) {
        return;
    }
    if (!sender.empty() && documentOrigin_) {
        const std::optional<Url> from = parseAbsoluteUrl(sender);
        const std::optional<Url>& shown = *documentOrigin_;
        if (!from || !shown || !sameOrigin(*from, *shown)) {
            return; // sent by a document that another one has replaced
        }
    }
    std::weak_ptr<std::uint64_t> current = document_;
    const std::uint64_t sentFrom = *document_;
    const bool dropped = router_.handleChannelMessage(
        text, sender, {windowLabel_, webviewLabel_},
        [current, sentFrom, runInSender = std::move(runInSender)](const std::string& script) {
            const std::shared_ptr<std::uint64_t> document = current.lock();
            if (document && *document == sentFrom) {
                runInSender(script);
            }
        });
    if (dropped) {
        droppedCallLog_.dropped();
    }
}

void PageHost::navigationStarted() {
    failDroppedCalls();
    // A reply still on its way belongs to the document being left; an engine may run a
    // script sent from now on in the next document. Listeners stay until that one commits,
    // since a navigation can end without replacing the page.
    ++*document_;
}

void PageHost::documentCommitted(std::string_view address) {
    pageGone();
    documentOrigin_ = parseAbsoluteUrl(address);
}

void PageHost::closed() {
    if (!alive_) {
        return;
    }
    alive_ = false;
    // The engine lets the requests go with the web view; nothing is left to fail.
    pending_->dropped.clear();
    pageGone();
}

void PageHost::pageGone() {
    ++*document_;
    droppedCallLog_.pageGone();
    // The page that registered listeners and made resources is gone: its callback ids must
    // not reach the next document, which may be of another origin.
    parts_.events.forgetWebview(webviewLabel_);
    parts_.services.pageGone(webviewLabel_);
}

void PageHost::fileDrag(FileDrag drag, const std::vector<std::string>& paths, PhysicalPosition at) {
    const nlohmann::json position = {{"x", at.x}, {"y", at.y}};
    std::string_view event;
    nlohmann::json payload;
    switch (drag) {
    case FileDrag::Enter:
        event = page_events::dragEnter;
        payload = {{"paths", paths}, {"position", position}};
        break;
    case FileDrag::Over:
        event = page_events::dragOver;
        payload = {{"position", position}};
        break;
    case FileDrag::Drop:
        event = page_events::dragDrop;
        payload = {{"paths", paths}, {"position", position}};
        break;
    case FileDrag::Leave:
        event = page_events::dragLeave;
        payload = nlohmann::json::object();
        break;
    }
    parts_.emit(event, payload, EventTarget{EventTarget::Kind::Webview, webviewLabel_});
}

} // namespace vimlo
