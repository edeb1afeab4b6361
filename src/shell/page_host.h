#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "access/access_list.h"
#include "access/gate.h"
#include "config/app_config.h"
#include "content/content_store.h"
#include "content/local_origin.h"
#include "http/http_message.h"
#include "http/url.h"
#include "ports/main_thread.h"
#include "ports/window.h"
#include "shell/bridge_router.h"
#include "shell/dropped_call_log.h"
#include "shell/event_bus.h"
#include "shell/event_emitter.h"
#include "shell/page_scripts.h"
#include "shell/service_registry.h"
#include "shell/task_pool.h"

namespace vimlo {

// The answer to a request of the host's schemes that reached no web view: the bridge's
// own answer for a gone web view, or none (the engine fails the request).
std::optional<HttpResponse> answerWithoutWebview(const HttpRequest& request,
                                                 const LocalOrigin& origin);

// The address a window's web view shows first.
std::string firstPageAddress(const WindowSettings& settings, const LocalOrigin& origin);

// What a page host is made of: narrow parts of the running program, lent for the host's
// whole life.
struct PageHostParts {
    const AccessList& accessList;
    std::string bridgeKey;
    LocalOrigin origin;
    const ServiceRegistry& services;
    EventBus& events;
    EventEmitter emit;
    TaskPool& tasks;
    EventLoop& loop;
    const ContentStore& content;
    const std::optional<ResponseHeaders>& responseHeaders;
    DocumentScriptInputs scripts;
};

// How the engine takes the host's answer to one request of the host's schemes; called on
// the main thread, one of them at most.
struct SchemeReply {
    std::function<void(const HttpResponse& response)> answer;
    // Ends the request without an answer: the page sees a network error.
    std::function<void()> fail;
};

// What files dragged over a web view do.
enum class FileDrag { Enter, Over, Drop, Leave };

// Runs a script in the document that sent a message-channel call.
using SenderScript = std::function<void(const std::string& script)>;

// Everything a page can ask of the host, for one web view, on both engines: the scripts
// every document starts with, the answers of both schemes, message-channel calls, the
// page's side of navigation and closing, and file drags. A web view backend turns engine
// events into calls of this class and its answers into engine calls. Used on the main thread.
class PageHost {
  public:
    // A call dropped for a wrong key gets no answer, but the engine holds its request, body
    // and all, until it ends. So a web view keeps at most this many, the oldest failed
    // first, each for this long at most; all are failed when the page goes.
    static constexpr std::size_t maxDroppedCalls = 32;
    static constexpr std::chrono::seconds droppedCallLifetime{30};

    PageHost(PageHostParts parts, std::string windowLabel, std::string webviewLabel);
    ~PageHost();
    PageHost(const PageHost&) = delete;
    PageHost& operator=(const PageHost&) = delete;

    const std::string& windowLabel() const { return windowLabel_; }
    const std::string& webviewLabel() const { return webviewLabel_; }
    const LocalOrigin& origin() const { return parts_.origin; }

    // The scripts injected at document start into every frame, in injection order.
    std::vector<std::string> documentScripts() const;

    // True when the engine should hand requests for `address` to schemeRequest.
    bool isHostScheme(std::string_view address) const;

    // A request for one of the host's schemes, with the engine's address. Content is made
    // on the task pool and answered on the main thread; when the engine cannot wait
    // (`canWait` false) it is answered before this returns. Bridge calls go through the
    // gate to the services; a call dropped for a wrong key is kept unanswered.
    void schemeRequest(HttpRequest request, SchemeReply reply, bool canWait = true);

    // A message-channel text. `sender` is the address of the document that sent it as the
    // engine vouches for it, "" when the engine cannot say (the call counts as remote).
    // The reply runs in that document only: not once another document has replaced it. A
    // message from another origin than the document shown comes from a document already
    // gone: it is not run at all.
    void channelMessage(std::string_view text, std::string sender, SenderScript runInSender);

    // A navigation starts: the page that made the dropped calls is going away, and replies
    // to its channel calls are no longer run.
    void navigationStarted();
    // A new document, at `address`, replaced the last one: its listeners and replies are
    // gone with it.
    void documentCommitted(std::string_view address);
    // The page closed the web view, or it was destroyed.
    void closed();
    bool isAlive() const { return alive_; }

    // Files dragged over the web view, at a point in its physical pixels; the paths are
    // known on Enter and Drop only.
    void fileDrag(FileDrag drag, const std::vector<std::string>& paths, PhysicalPosition at);

    std::size_t droppedCallsHeld() const { return pending_->dropped.size(); }

  private:
    // Answers waiting for work on the task pool, and the dropped calls held unanswered:
    // kept on the main thread and reached by number, so that engine objects never leave it.
    struct Pending {
        std::map<std::uint64_t, SchemeReply> replies;
        std::map<std::uint64_t, SchemeReply> dropped;
        std::uint64_t next = 0;
    };

    void answerContent(std::string address, SchemeReply reply, bool canWait);
    void answerBridge(HttpRequest request, SchemeReply reply);
    void holdDroppedCall(SchemeReply reply);
    void failDroppedCalls();
    // What the page held goes with it: pending replies, listeners, resources.
    void pageGone();

    PageHostParts parts_;
    std::string windowLabel_;
    std::string webviewLabel_;
    Gate gate_;
    BridgeRouter router_;
    bool alive_ = true;
    // Counts the documents the web view has shown, so that a reply knows its sender is gone.
    std::shared_ptr<std::uint64_t> document_ = std::make_shared<std::uint64_t>(0);
    // The address of the document shown, once one was committed; nullopt inside when it
    // has no origin of its own that an address can name.
    std::optional<std::optional<Url>> documentOrigin_;
    std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
    DroppedCallLog droppedCallLog_;
};

} // namespace vimlo
