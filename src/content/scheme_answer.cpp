/*
 * Answers a request for local content. The address is reduced to a decoded path, findFile tries
 * that path and its fallbacks in the store, and the content type is chosen from the requested path
 * and the body found. Configured headers are rendered and checked before the store is asked, so a
 * bad value gives a 500 even when the file exists.
 */
#include "content/scheme_answer.h"

#include <utility>

#include "content/content_key.h"
#include "content/extra_headers.h"
#include "content/mime_sniff.h"
#include "content/mime_type.h"
#include "http/header_text.h"
#include "text/percent.h"
#include "text/utf8.h"

namespace vimlo {
namespace {

// What follows "casement://localhost" before any query or fragment; empty for another
// host or for the bare origin.
std::string_view requestedPath(std::string_view address) {
    // The cut must come before percent-decoding, so that an encoded "%3F" stays part of the file
    // name.
    address = address.substr(0, address.find_first_of("?#"));
    const std::string hostPrefix = std::string(contentSchemeName) + "://localhost";
    if (address.size() > hostPrefix.size() && address.starts_with(hostPrefix)) {
        return address.substr(hostPrefix.size());
    }
    return {};
}

// The path as the store is asked for it; the root becomes "index.html".
std::string normalisedPath(std::string_view path) {
    // Only one trailing "/" goes, and before decoding: "/docs/" becomes "docs" in the end, while
    // "/docs%2F" becomes "docs/".
    if (path.ends_with('/')) {
        path.remove_suffix(1);
    }
    std::string decoded = repairUtf8(percentDecode(path));
    if (decoded.empty()) {
        return "index.html";
    }
    if (decoded.starts_with('/')) {
        decoded.erase(0, 1);
    }
    return decoded;
}

struct FoundFile {
    std::string key;
    std::string body;
};

// The file itself, then "<path>.html", then the folder's index, then the root's index.
std::optional<FoundFile> findFile(const ContentStore& store, const std::string& path) {
    // For "docs" the keys are "/docs", "/docs.html", "/docs/index.html" and "/index.html". The
    // loop variable is a copy because the elements of an initializer list are const and could not
    // be moved into the result.
    for (std::string key : {contentKey(path), contentKey(path + ".html"),
                            contentKey(path + "/index.html"), contentKey("index.html")}) {
        if (std::optional<std::string> body = store.lookup(key)) {
            return FoundFile{std::move(key), std::move(*body)};
        }
    }
    return std::nullopt;
}

// Decided by the path as requested, not by the key that was found.
std::string_view contentTypeFor(std::string_view path, std::string_view body) {
    // An SVG file may open with "<?xml", which sniffing would report as "text/xml", so the
    // extension decides here.
    if (path.ends_with(".svg")) {
        return mimeTypeForExtension(path);
    }
    const std::optional<std::string_view> sniffed = sniffMimeType(body);
    // A "text/plain" result comes from a byte order mark, which says nothing of the kind of text.
    // A style sheet that starts with one thus still gets "text/css" from its extension.
    if (sniffed && *sniffed != "text/plain") {
        return *sniffed;
    }
    return mimeTypeForExtension(path);
}

// Builds a fresh response, so none of the configured extra headers appear on a failure. The
// allowed origin is still sent, which lets the window's own page read the description.
HttpResponse failure(const LocalOrigin& origin, std::string description) {
    return {
        500,
        {{"Content-Type", "text/plain"}, {"Access-Control-Allow-Origin", origin.windowOrigin()}},
        std::move(description)};
}

} // namespace

HttpResponse answerContentRequest(const ContentStore& store, const LocalOrigin& origin,
                                  const std::optional<ResponseHeaders>& extraHeaders,
                                  std::string_view address) {
    HttpResponse response;
    if (extraHeaders) {
        response.headers = renderExtraHeaders(*extraHeaders);
        for (const Header& header : response.headers) {
            if (!isHeaderText(header.value)) {
                return failure(origin, "invalid value for header " + header.name);
            }
        }
    }
    response.headers.push_back({"Access-Control-Allow-Origin", origin.windowOrigin()});

    const std::string path = normalisedPath(requestedPath(address));
    std::optional<FoundFile> file = findFile(store, path);
    if (!file) {
        return failure(origin, "asset not found: " + path);
    }
    // Goes by the key found, so an index page served as the fallback for "/missing.png" is
    // repaired too. Other files keep their bytes as stored.
    if (file->key.ends_with(".html")) {
        file->body = repairUtf8(file->body);
    }
    // The type must be worked out before the next statement moves the body away.
    response.headers.push_back({"Content-Type", std::string(contentTypeFor(path, file->body))});
    response.body = std::move(file->body);
    return response;
}

} // namespace vimlo
