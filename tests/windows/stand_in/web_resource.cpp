/*
 * Models one intercepted web request from the moment it is raised until its answer is logged.
 * ResourceRequestedArgs ties the parts together: it holds the request, takes the host's response
 * and counts the open deferrals. The answer is taken once, when the event's handlers have returned
 * and no deferral is open, whichever comes last. Until then the request stays in a shared list
 * that pendingRequests reports. References are counted by hand, so each addRef, share or transfer
 * here needs its matching release.
 */
#include "web_resource.h"

#include <objidl.h>
#include <shlwapi.h>

#include <map>

#include "ui_thread.h"

namespace vimlo::stand_in {
namespace {

// COM interfaces have no virtual destructor; the object deletes itself in Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// A body stream that breaks off: every read fails, as when the engine loses the body.
class FailingStream final : public IStream {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISequentialStream) ||
            IsEqualIID(iid, IID_IStream)) {
            AddRef();
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    // The count is copied first because the member is gone after delete this.
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    // Reports zero bytes along with the failure, so a caller that adds up the count before it
    // checks the result gets no stray data.
    HRESULT STDMETHODCALLTYPE Read(void*, ULONG, ULONG* read) override {
        if (read != nullptr) {
            *read = 0;
        }
        return STG_E_READFAULT;
    }
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*,
                                     ULARGE_INTEGER*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

  private:
    // Starts at one: the reference getContent hands to the host. An extra AddRef there would keep
    // the stream alive for ever.
    ULONG references_ = 1;
};

#pragma GCC diagnostic pop

// Touched on the UI thread only.
std::map<int, std::string>& unanswered() {
    // Maps request id to URI. The ResourceRequestedArgs constructor adds an entry and
    // finishWhenReady removes it, so an id must not be reused while its request is open.
    static std::map<int, std::string> requests;
    return requests;
}

// Reads from the stream's current position to its end without rewinding, so a second call on the
// same stream normally finds nothing left. A null stream counts as an empty body.
std::string readRest(void* stream) {
    std::string bytes;
    if (stream == nullptr) {
        return bytes;
    }
    char buffer[4096];
    for (;;) {
        ULONG read = 0;
        const HRESULT result = static_cast<IStream*>(stream)->Read(buffer, sizeof(buffer), &read);
        // Appended before the result is checked, so bytes delivered by a failing read are kept;
        // read was reset to 0, so a failure that leaves it alone adds nothing. A body of 5000
        // bytes from a memory stream arrives as 4096, then 904, and the third read returns 0 and
        // ends the loop.
        bytes.append(buffer, read);
        if (FAILED(result) || read == 0) {
            return bytes;
        }
    }
}

} // namespace

// Returns a copy in ascending order of id, each entry the id, a space and the URI. The URI is the
// one the request had when its event arguments were made; a later putUri does not change it here.
std::vector<std::string> pendingRequests() {
    std::vector<std::string> list;
    for (const auto& [id, uri] : unanswered()) {
        list.push_back(std::to_string(id) + " " + uri);
    }
    return list;
}

// transfer() returns the new headers object as an interface pointer, and owner leads back to the
// C++ object. The request keeps that one reference until its destructor releases it.
ResourceRequest::ResourceRequest(int id, std::string uri, std::string method, HeaderList headers,
                                 std::string body, ContentMode contentMode)
    : ComObject("ResourceRequest", vtable(), resourceRequestChain), id_(id), uri_(std::move(uri)),
      method_(std::move(method)), body_(std::move(body)), contentMode_(contentMode),
      headers_(static_cast<Face*>((new RequestHeaders(std::move(headers)))->transfer())->owner) {}

ResourceRequest::~ResourceRequest() {
    headers_->release();
}

HRESULT STDMETHODCALLTYPE ResourceRequest::getUri(void* face, LPWSTR* uri) {
    *uri = taskMemoryCopy(wide(self<ResourceRequest>(face)->uri_));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ResourceRequest::putUri(void* face, LPCWSTR uri) {
    record("request uri set " + shown(uri));
    self<ResourceRequest>(face)->uri_ = utf8(uri);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ResourceRequest::getMethod(void* face, LPWSTR* method) {
    *method = taskMemoryCopy(wide(self<ResourceRequest>(face)->method_));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ResourceRequest::putMethod(void* face, LPCWSTR method) {
    record("request method set " + shown(method));
    self<ResourceRequest>(face)->method_ = utf8(method);
    return S_OK;
}

// A request without a body has no stream. Each time the host asks is logged, so a test can
// tell that a body was never read.
HRESULT STDMETHODCALLTYPE ResourceRequest::getContent(void* face, void** stream) {
    const ResourceRequest* request = self<ResourceRequest>(face);
    record("request " + std::to_string(request->id_) + " content asked for");
    *stream = nullptr;
    // The modes let a test tell apart the ways a body can be absent: Withheld fails the call
    // itself, Missing succeeds with a null stream even if body_ has text, and Unreadable succeeds
    // with a stream whose reads fail. Only Stream goes on to the real bytes below.
    switch (request->contentMode_) {
    case ContentMode::Withheld:
        return E_FAIL;
    case ContentMode::Missing:
        return S_OK;
    case ContentMode::Unreadable:
        *stream = new FailingStream;
        return S_OK;
    case ContentMode::Stream:
        break;
    }
    // An empty body leaves the stream null. Otherwise SHCreateMemStream copies the bytes, so each
    // call gives an independent stream from the start of the body, and it stays valid after the
    // request is gone or its body replaced.
    if (!request->body_.empty()) {
        *stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(request->body_.data()),
                                    static_cast<UINT>(request->body_.size()));
    }
    return S_OK;
}

// Drains the host's stream at once and keeps only the bytes, not the stream; null empties the
// body. contentMode_ is left alone, so getContent returns the new bytes only in Stream mode.
HRESULT STDMETHODCALLTYPE ResourceRequest::putContent(void* face, void* stream) {
    ResourceRequest* request = self<ResourceRequest>(face);
    request->body_ = readRest(stream);
    record("request content set " + std::to_string(request->body_.size()) + " bytes");
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ResourceRequest::getHeaders(void* face, void** headers) {
    *headers = self<ResourceRequest>(face)->headers_->share();
    return S_OK;
}

const Slot* ResourceRequest::vtable() {
    static const auto table = Vtable<ResourceRequest, 10>()
                                  .set(3, &getUri)
                                  .set(4, &putUri)
                                  .set(5, &getMethod)
                                  .set(6, &putMethod)
                                  .set(7, &getContent)
                                  .set(8, &putContent)
                                  .set(9, &getHeaders);
    return table.slots();
}

// headers_ is parsed from the member headerText_, since the parameter has already been moved from.
// This needs headerText_ to be declared before headers_ in the class.
ResourceResponse::ResourceResponse(void* content, int status, std::string reason,
                                   std::string headerText)
    : ComObject("ResourceResponse", vtable(), resourceResponseChain), content_(content),
      status_(status), reason_(std::move(reason)), headerText_(std::move(headerText)),
      headers_(parseHeaderText(headerText_)) {}

// Fills body by draining the response's stream, so call it once, when the answer is final. No
// stream at all is shown as "no-body", while a stream without bytes is shown as "body-bytes=0".
std::string ResourceResponse::describe(std::string& body) {
    body = readRest(content_.get());
    std::string text = "status=" + std::to_string(status_) + " reason=\"" + escaped(reason_) +
                       "\" headers=\"" + escaped(headerText_) + "\"";
    if (!content_) {
        return text + " no-body";
    }
    return text + " body-bytes=" + std::to_string(body.size());
}

// putResponse asks this before it uses self<>, which would misread an object of another class. The
// table address is read through face, so null must be ruled out first.
bool ResourceResponse::madeHere(void* face) {
    return static_cast<Face*>(face)->vtable == vtable();
}

HRESULT STDMETHODCALLTYPE ResourceResponse::getContent(void* face, void** stream) {
    const HostObject& content = self<ResourceResponse>(face)->content_;
    *stream = content.get();
    if (content) {
        // The caller gets a reference of its own, as COM requires for an out pointer. It is the
        // same stream that describe reads, so the read position is shared.
        static_cast<IUnknown*>(content.get())->AddRef();
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ResourceResponse::putContent(void* face, void* stream) {
    record("response content replaced");
    self<ResourceResponse>(face)->content_ = HostObject(stream);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ResourceResponse::getHeaders(void* face, void** headers) {
    ResourceResponse* response = self<ResourceResponse>(face);
    *headers = (new ResponseHeaders(&response->headers_, response))->transfer();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ResourceResponse::getStatusCode(void* face, int* status) {
    *status = self<ResourceResponse>(face)->status_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ResourceResponse::putStatusCode(void* face, int status) {
    record("response status set " + std::to_string(status));
    self<ResourceResponse>(face)->status_ = status;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ResourceResponse::getReasonPhrase(void* face, LPWSTR* reason) {
    *reason = taskMemoryCopy(wide(self<ResourceResponse>(face)->reason_));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ResourceResponse::putReasonPhrase(void* face, LPCWSTR reason) {
    record("response reason set " + shown(reason));
    self<ResourceResponse>(face)->reason_ = utf8(reason);
    return S_OK;
}

const Slot* ResourceResponse::vtable() {
    static const auto table = Vtable<ResourceResponse, 10>()
                                  .set(3, &getContent)
                                  .set(4, &putContent)
                                  .set(5, &getHeaders)
                                  .set(6, &getStatusCode)
                                  .set(7, &putStatusCode)
                                  .set(8, &getReasonPhrase)
                                  .set(9, &putReasonPhrase);
    return table.slots();
}

// Holds a reference on the event so that it is still there when Complete comes, even if the host
// has let go of the arguments. The callback takes a plain ComObject, which keeps this class
// independent of the kind of event.
Deferral::Deferral(ComObject* event, void (*completed)(ComObject* event))
    : ComObject("Deferral", vtable(), deferralChain), event_(event), completed_(completed) {
    event_->addRef();
}

// Only logs the omission and does not call completed_. The event's count therefore stays up, and a
// request left this way remains in pendingRequests.
Deferral::~Deferral() {
    if (!done_) {
        record(std::string("deferral of ") + event_->kind() + " released without Complete");
    }
    event_->release();
}

// Lowers the event's count at most once per deferral. With two deferrals open, the first Complete
// takes the count from 2 to 1 and nothing is logged as the answer; the second takes it to 0 and,
// if the handlers have returned, the answer is taken inside this call.
HRESULT STDMETHODCALLTYPE Deferral::complete(void* face) {
    if (!onUiThread()) {
        return refuseWrongThread("Deferral.Complete");
    }
    Deferral* deferral = self<Deferral>(face);
    if (deferral->done_) {
        record(std::string("deferral of ") + deferral->event_->kind() + " completed twice");
        return E_UNEXPECTED;
    }
    // Set before the callback, so a Complete made again from within it is already refused.
    deferral->done_ = true;
    deferral->completed_(deferral->event_);
    return S_OK;
}

const Slot* Deferral::vtable() {
    static const auto table = Vtable<Deferral, 4>().set(3, &complete);
    return table.slots();
}

ResourceRequestedArgs::ResourceRequestedArgs(int id, ResourceRequest* request, int context)
    : ComObject("ResourceRequestedArgs", vtable(), resourceRequestedArgsChain), id_(id),
      request_(request), context_(context) {
    request_->addRef();
    unanswered()[id_] = request_->uri();
}

ResourceRequestedArgs::~ResourceRequestedArgs() {
    if (response_ != nullptr) {
        response_->release();
    }
    request_->release();
}

// Call after the last handler has run. Without this gate, a handler that takes and completes a
// deferral within the event would close the request before later handlers had their turn.
void ResourceRequestedArgs::handlersReturned() {
    handlersReturned_ = true;
    finishWhenReady();
}

// Reached from both handlersReturned and deferralCompleted, and acts only on the call that meets
// the last condition. With one deferral, handlersReturned finds the count at 1 and leaves;
// Complete lowers it to 0 and the answer is logged. finished_ keeps it from being logged twice.
void ResourceRequestedArgs::finishWhenReady() {
    if (!handlersReturned_ || openDeferrals_ > 0 || finished_) {
        return;
    }
    finished_ = true;
    unanswered().erase(id_);
    const std::string prefix = "answer " + std::to_string(id_) + " ";
    if (response_ == nullptr) {
        record(prefix + "none: the request goes on to the network");
        return;
    }
    std::string body;
    // describe must come before recordFile because it is what fills body. The bytes go to a file
    // of their own, with the suffix ".body-7" for request 7.
    record(prefix + response_->describe(body));
    recordFile(".body-" + std::to_string(id_), body);
}

HRESULT STDMETHODCALLTYPE ResourceRequestedArgs::getRequest(void* face, void** request) {
    *request = self<ResourceRequestedArgs>(face)->request_->share();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ResourceRequestedArgs::getResponse(void* face, void** response) {
    ResourceResponse* current = self<ResourceRequestedArgs>(face)->response_;
    *response = current == nullptr ? nullptr : current->share();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ResourceRequestedArgs::putResponse(void* face, void* response) {
    if (!onUiThread()) {
        return refuseWrongThread("WebResourceRequested put_Response");
    }
    ResourceRequestedArgs* args = self<ResourceRequestedArgs>(face);
    // The answer is already in the log by now, so a late response could no longer change it.
    if (args->finished_) {
        record("put_Response " + std::to_string(args->id_) + " after the answer was taken");
        return E_UNEXPECTED;
    }
    // Null is refused and the current response kept, so a response once put can be replaced but
    // not taken back.
    if (response == nullptr) {
        return E_POINTER;
    }
    if (!ResourceResponse::madeHere(response)) {
        record("put_Response " + std::to_string(args->id_) + " with an object not made here");
        return E_INVALIDARG;
    }
    auto* made = self<ResourceResponse>(response);
    // The new reference is taken before the old one is released: if the host puts the same
    // response again, releasing first could destroy it.
    made->addRef();
    if (args->response_ != nullptr) {
        args->response_->release();
    }
    args->response_ = made;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ResourceRequestedArgs::getDeferral(void* face, void** deferral) {
    ResourceRequestedArgs* args = self<ResourceRequestedArgs>(face);
    // Counted from the moment it is handed out, so the answer waits even if the handlers return
    // right after this.
    ++args->openDeferrals_;
    *deferral = (new Deferral(args, &deferralCompleted))->transfer();
    return S_OK;
}

// The cast holds because getDeferral, which pairs this function with its event, passes a
// ResourceRequestedArgs. The deferral's own reference keeps that object alive during the call.
void ResourceRequestedArgs::deferralCompleted(ComObject* event) {
    auto* args = static_cast<ResourceRequestedArgs*>(event);
    --args->openDeferrals_;
    args->finishWhenReady();
}

HRESULT STDMETHODCALLTYPE ResourceRequestedArgs::getResourceContext(void* face, int* context) {
    *context = self<ResourceRequestedArgs>(face)->context_;
    return S_OK;
}

const Slot* ResourceRequestedArgs::vtable() {
    // Eight slots: the three of IUnknown, then the five set here from slot 3 on.
    static const auto table = Vtable<ResourceRequestedArgs, 8>()
                                  .set(3, &getRequest)
                                  .set(4, &getResponse)
                                  .set(5, &putResponse)
                                  .set(6, &getDeferral)
                                  .set(7, &getResourceContext);
    return table.slots();
}

} // namespace vimlo::stand_in
