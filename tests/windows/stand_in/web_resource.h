#pragma once

#include <string>

#include "com_object.h"
#include "http_headers.h"

namespace vimlo::stand_in {

// How the engine hands over a request's body: as a stream of it, as a stream that fails
// when read, not at all (get_Content fails), or as no stream while the headers still tell
// of one (reported of cross-origin calls after their preflight).
enum class ContentMode { Stream, Unreadable, Withheld, Missing };

// Where a request comes from. The old filter sees only the main frame and frames of its
// origin; a filter with source kinds sees the kinds it names.
enum class RequestSource {
    MainFrame,
    SameOriginFrame,
    CrossOriginFrame,
    SharedWorker,
    ServiceWorker
};

// A request the engine raises: address, method, headers and body.
class ResourceRequest final : public ComObject {
  public:
    static constexpr const char* interfaceName = "ICoreWebView2WebResourceRequest";
    ResourceRequest(int id, std::string uri, std::string method, HeaderList headers,
                    std::string body, ContentMode contentMode);
    ~ResourceRequest() override;
    const std::string& uri() const { return uri_; }

  private:
    static HRESULT STDMETHODCALLTYPE getUri(void* face, LPWSTR* uri);
    static HRESULT STDMETHODCALLTYPE putUri(void* face, LPCWSTR uri);
    static HRESULT STDMETHODCALLTYPE getMethod(void* face, LPWSTR* method);
    static HRESULT STDMETHODCALLTYPE putMethod(void* face, LPCWSTR method);
    static HRESULT STDMETHODCALLTYPE getContent(void* face, void** stream);
    static HRESULT STDMETHODCALLTYPE putContent(void* face, void* stream);
    static HRESULT STDMETHODCALLTYPE getHeaders(void* face, void** headers);
    static const Slot* vtable();

    int id_;
    std::string uri_;
    std::string method_;
    std::string body_;
    ContentMode contentMode_;
    ComObject* headers_;
};

// An answer the host made with the environment's CreateWebResourceResponse.
class ResourceResponse final : public ComObject {
  public:
    static constexpr const char* interfaceName = "ICoreWebView2WebResourceResponse";
    ResourceResponse(void* content, int status, std::string reason, std::string headerText);
    static bool madeHere(void* face);

    // "status=… reason=… headers=… body-bytes=…"; reads the body from where its stream
    // stands, as the engine does, into `body`.
    std::string describe(std::string& body);

  private:
    static HRESULT STDMETHODCALLTYPE getContent(void* face, void** stream);
    static HRESULT STDMETHODCALLTYPE putContent(void* face, void* stream);
    static HRESULT STDMETHODCALLTYPE getHeaders(void* face, void** headers);
    static HRESULT STDMETHODCALLTYPE getStatusCode(void* face, int* status);
    static HRESULT STDMETHODCALLTYPE putStatusCode(void* face, int status);
    static HRESULT STDMETHODCALLTYPE getReasonPhrase(void* face, LPWSTR* reason);
    static HRESULT STDMETHODCALLTYPE putReasonPhrase(void* face, LPCWSTR reason);
    static const Slot* vtable();

    HostObject content_;
    int status_;
    std::string reason_;
    std::string headerText_;
    HeaderList headers_;
};

// The host holds the answer back until it completes the deferral.
class Deferral final : public ComObject {
  public:
    static constexpr const char* interfaceName = "ICoreWebView2Deferral";
    Deferral(ComObject* event, void (*completed)(ComObject* event));
    ~Deferral() override;

  private:
    static HRESULT STDMETHODCALLTYPE complete(void* face);
    static const Slot* vtable();

    ComObject* event_;
    void (*completed_)(ComObject* event);
    bool done_ = false;
};

// The WebResourceRequested event of one raised request. The answer is taken when the
// handlers have returned and every deferral is complete, and written to the log as
// "answer N …"; the body also goes to the file "<log>.body-N".
class ResourceRequestedArgs final : public ComObject {
  public:
    static constexpr const char* interfaceName = "ICoreWebView2WebResourceRequestedEventArgs";
    ResourceRequestedArgs(int id, ResourceRequest* request, int context);
    ~ResourceRequestedArgs() override;

    void handlersReturned();

  private:
    static HRESULT STDMETHODCALLTYPE getRequest(void* face, void** request);
    static HRESULT STDMETHODCALLTYPE getResponse(void* face, void** response);
    static HRESULT STDMETHODCALLTYPE putResponse(void* face, void* response);
    static HRESULT STDMETHODCALLTYPE getDeferral(void* face, void** deferral);
    static HRESULT STDMETHODCALLTYPE getResourceContext(void* face, int* context);
    static const Slot* vtable();
    static void deferralCompleted(ComObject* event);
    void finishWhenReady();

    int id_;
    ResourceRequest* request_;
    ResourceResponse* response_ = nullptr;
    int context_;
    int openDeferrals_ = 0;
    bool handlersReturned_ = false;
    bool finished_ = false;
};

// Raised requests whose answer has not been taken yet, as "N URI" texts.
std::vector<std::string> pendingRequests();

} // namespace vimlo::stand_in
