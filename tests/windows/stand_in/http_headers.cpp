/*
 * Holds HTTP headers as an ordered list of name and value pairs and shows them to the host through
 * COM objects. parseHeaderText makes such a list from raw text; RequestHeaders owns its list,
 * while ResponseHeaders edits one that belongs elsewhere. Lookups in both go through matching and
 * firstValue, and enumeration goes through a HeadersIterator over a copied list.
 */
#include "http_headers.h"

#include <algorithm>
#include <cctype>

namespace vimlo::stand_in {
namespace {

// HTTP header names ignore case, so Content-Type equals content-type. The casts are needed because
// tolower is undefined for negative char values.
bool sameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Keeps repeated headers, in their original order and spelling; firstValue relies on that order.
HeaderList matching(const HeaderList& headers, std::string_view name) {
    HeaderList found;
    for (const auto& header : headers) {
        if (sameName(header.first, name)) {
            found.push_back(header);
        }
    }
    return found;
}

HRESULT firstValue(const HeaderList& headers, LPCWSTR name, LPWSTR* value) {
    if (name == nullptr || value == nullptr) {
        return E_POINTER;
    }
    const HeaderList found = matching(headers, utf8(name));
    // A missing header is an error with a null value, which sets it apart from a header that is
    // present but empty.
    if (found.empty()) {
        *value = nullptr;
        return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    }
    *value = taskMemoryCopy(wide(found.front().second));
    return S_OK;
}

} // namespace

// The text "A: 1\r\nB\n" gives A with value 1 and B with an empty value. Repeated names stay as
// separate entries.
HeaderList parseHeaderText(std::string_view text) {
    HeaderList headers;
    while (!text.empty()) {
        // The last line may lack a newline: find then returns npos, and the two min calls keep
        // both the line and the removed prefix within the text.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            headers.emplace_back(std::string(line), std::string());
            continue;
        }
        std::string_view value = line.substr(colon + 1);
        // Strips leading spaces only; tabs and trailing spaces stay in the value.
        while (value.starts_with(' ')) {
            value.remove_prefix(1);
        }
        headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return headers;
}

// Takes the list by value, so an enumeration under way is not disturbed when the host sets,
// removes or appends headers.
HeadersIterator::HeadersIterator(HeaderList headers)
    : ComObject("HeadersIterator", vtable(), headersIteratorChain), headers_(std::move(headers)) {}

HRESULT STDMETHODCALLTYPE HeadersIterator::getCurrentHeader(void* face, LPWSTR* name,
                                                            LPWSTR* value) {
    HeadersIterator* iterator = self<HeadersIterator>(face);
    // Past the last header, or with an empty list, the call fails and leaves both outputs
    // untouched.
    if (iterator->position_ >= iterator->headers_.size()) {
        return HRESULT_FROM_WIN32(ERROR_INVALID_INDEX);
    }
    const auto& header = iterator->headers_[iterator->position_];
    *name = taskMemoryCopy(wide(header.first));
    *value = taskMemoryCopy(wide(header.second));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HeadersIterator::getHasCurrentHeader(void* face, BOOL* has) {
    HeadersIterator* iterator = self<HeadersIterator>(face);
    *has = iterator->position_ < iterator->headers_.size();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HeadersIterator::moveNext(void* face, BOOL* hasNext) {
    HeadersIterator* iterator = self<HeadersIterator>(face);
    // The position stops at the list's size. With two headers the first call moves to 1 and
    // reports TRUE, the second moves to 2 and reports FALSE, and further calls stay there.
    if (iterator->position_ < iterator->headers_.size()) {
        ++iterator->position_;
    }
    *hasNext = iterator->position_ < iterator->headers_.size();
    return S_OK;
}

const Slot* HeadersIterator::vtable() {
    static const auto table = Vtable<HeadersIterator, 6>()
                                  .set(3, &getCurrentHeader)
                                  .set(4, &getHasCurrentHeader)
                                  .set(5, &moveNext);
    return table.slots();
}

RequestHeaders::RequestHeaders(HeaderList headers)
    : ComObject("RequestHeaders", vtable(), requestHeadersChain), headers_(std::move(headers)) {}

HRESULT STDMETHODCALLTYPE RequestHeaders::getHeader(void* face, LPCWSTR name, LPWSTR* value) {
    return firstValue(self<RequestHeaders>(face)->headers_, name, value);
}

HRESULT STDMETHODCALLTYPE RequestHeaders::getHeaders(void* face, LPCWSTR name, void** iterator) {
    const HeaderList found = matching(self<RequestHeaders>(face)->headers_, utf8(name));
    *iterator = (new HeadersIterator(found))->transfer();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE RequestHeaders::contains(void* face, LPCWSTR name, BOOL* found) {
    *found = !matching(self<RequestHeaders>(face)->headers_, utf8(name)).empty();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE RequestHeaders::setHeader(void* face, LPCWSTR name, LPCWSTR value) {
    record("request header set " + shown(name) + ": " + shown(value));
    HeaderList& headers = self<RequestHeaders>(face)->headers_;
    // Every entry of that name goes, whatever its case, and the new one is added at the end:
    // setting A to 4 in A:1, B:2, a:3 leaves B:2, A:4.
    std::erase_if(headers, [&](const auto& header) { return sameName(header.first, utf8(name)); });
    headers.emplace_back(utf8(name), utf8(value));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE RequestHeaders::removeHeader(void* face, LPCWSTR name) {
    record("request header removed " + shown(name));
    std::erase_if(self<RequestHeaders>(face)->headers_,
                  [&](const auto& header) { return sameName(header.first, utf8(name)); });
    return S_OK;
}

HRESULT STDMETHODCALLTYPE RequestHeaders::getIterator(void* face, void** iterator) {
    *iterator = (new HeadersIterator(self<RequestHeaders>(face)->headers_))->transfer();
    return S_OK;
}

const Slot* RequestHeaders::vtable() {
    static const auto table = Vtable<RequestHeaders, 9>()
                                  .set(3, &getHeader)
                                  .set(4, &getHeaders)
                                  .set(5, &contains)
                                  .set(6, &setHeader)
                                  .set(7, &removeHeader)
                                  .set(8, &getIterator);
    return table.slots();
}

ResponseHeaders::ResponseHeaders(HeaderList* headers, ComObject* response)
    : ComObject("ResponseHeaders", vtable(), responseHeadersChain), headers_(headers),
      response_(response) {
    // headers_ is a borrowed pointer, so this object holds a reference on the response for its
    // whole life, even if the host lets go of the response first. The destructor gives it back.
    response_->addRef();
}

ResponseHeaders::~ResponseHeaders() {
    response_->release();
}

HRESULT STDMETHODCALLTYPE ResponseHeaders::appendHeader(void* face, LPCWSTR name, LPCWSTR value) {
    record("response header appended " + shown(name) + ": " + shown(value));
    // Writes straight into the borrowed list and keeps entries of the same name, unlike setHeader
    // on a request; getHeader still returns the earliest one.
    self<ResponseHeaders>(face)->headers_->emplace_back(utf8(name), utf8(value));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ResponseHeaders::contains(void* face, LPCWSTR name, BOOL* found) {
    *found = !matching(*self<ResponseHeaders>(face)->headers_, utf8(name)).empty();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ResponseHeaders::getHeader(void* face, LPCWSTR name, LPWSTR* value) {
    return firstValue(*self<ResponseHeaders>(face)->headers_, name, value);
}

HRESULT STDMETHODCALLTYPE ResponseHeaders::getHeaders(void* face, LPCWSTR name, void** iterator) {
    *iterator = (new HeadersIterator(matching(*self<ResponseHeaders>(face)->headers_, utf8(name))))
                    ->transfer();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ResponseHeaders::getIterator(void* face, void** iterator) {
    *iterator = (new HeadersIterator(*self<ResponseHeaders>(face)->headers_))->transfer();
    return S_OK;
}

const Slot* ResponseHeaders::vtable() {
    static const auto table = Vtable<ResponseHeaders, 8>()
                                  .set(3, &appendHeader)
                                  .set(4, &contains)
                                  .set(5, &getHeader)
                                  .set(6, &getHeaders)
                                  .set(7, &getIterator);
    return table.slots();
}

} // namespace vimlo::stand_in
