#pragma once

#include <string>
#include <utility>
#include <vector>

#include "com_object.h"

namespace vimlo::stand_in {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Header lines "Name: value", each ended by a line feed (a carriage return before it is
// dropped), into a list; lines without a colon are kept whole as names.
HeaderList parseHeaderText(std::string_view text);

// Walks a snapshot of headers.
class HeadersIterator final : public ComObject {
  public:
    static constexpr const char* interfaceName = "ICoreWebView2HttpHeadersCollectionIterator";
    explicit HeadersIterator(HeaderList headers);

  private:
    static HRESULT STDMETHODCALLTYPE getCurrentHeader(void* face, LPWSTR* name, LPWSTR* value);
    static HRESULT STDMETHODCALLTYPE getHasCurrentHeader(void* face, BOOL* has);
    static HRESULT STDMETHODCALLTYPE moveNext(void* face, BOOL* hasNext);
    static const Slot* vtable();

    HeaderList headers_;
    std::size_t position_ = 0;
};

// The headers of a raised request.
class RequestHeaders final : public ComObject {
  public:
    static constexpr const char* interfaceName = "ICoreWebView2HttpRequestHeaders";
    explicit RequestHeaders(HeaderList headers);

  private:
    static HRESULT STDMETHODCALLTYPE getHeader(void* face, LPCWSTR name, LPWSTR* value);
    static HRESULT STDMETHODCALLTYPE getHeaders(void* face, LPCWSTR name, void** iterator);
    static HRESULT STDMETHODCALLTYPE contains(void* face, LPCWSTR name, BOOL* found);
    static HRESULT STDMETHODCALLTYPE setHeader(void* face, LPCWSTR name, LPCWSTR value);
    static HRESULT STDMETHODCALLTYPE removeHeader(void* face, LPCWSTR name);
    static HRESULT STDMETHODCALLTYPE getIterator(void* face, void** iterator);
    static const Slot* vtable();

    HeaderList headers_;
};

// The headers of a response the host made; shares the response's list.
class ResponseHeaders final : public ComObject {
  public:
    static constexpr const char* interfaceName = "ICoreWebView2HttpResponseHeaders";
    explicit ResponseHeaders(HeaderList* headers, ComObject* response);
    ~ResponseHeaders() override;

  private:
    static HRESULT STDMETHODCALLTYPE appendHeader(void* face, LPCWSTR name, LPCWSTR value);
    static HRESULT STDMETHODCALLTYPE contains(void* face, LPCWSTR name, BOOL* found);
    static HRESULT STDMETHODCALLTYPE getHeader(void* face, LPCWSTR name, LPWSTR* value);
    static HRESULT STDMETHODCALLTYPE getHeaders(void* face, LPCWSTR name, void** iterator);
    static HRESULT STDMETHODCALLTYPE getIterator(void* face, void** iterator);
    static const Slot* vtable();

    HeaderList* headers_;
    ComObject* response_;
};

} // namespace vimlo::stand_in
