// The local content scheme: any address, with or without the local host in front, is
// answered from the store with the origin's CORS header and a type from the table; the key
// function always gives a normalised key; a configured header that is not header text
// turns into the 500 answer instead of leaving the host.
#include <set>

#include "content/content_key.h"
#include "content/mime_sniff.h"
#include "content/mime_type.h"
#include "content/scheme_answer.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "http/header_text.h"

namespace vimlo {
namespace {

const std::set<std::string_view> tableTypes = {"application/octet-stream",
                                               "text/css",
                                               "text/csv",
                                               "text/html",
                                               "image/vnd.microsoft.icon",
                                               "text/javascript",
                                               "application/json",
                                               "application/ld+json",
                                               "video/mp4",
                                               "application/rtf",
                                               "image/svg+xml",
                                               "text/plain"};

void checkKey(std::string_view path) {
    const std::string key = contentKey(path);
    require(key.starts_with('/'), "a key starts with /");
    require(key.find("//") == std::string::npos, "a key has no empty segment");
    require(key.find('\\') == std::string::npos, "a key has no backslash");
    require(key.find("/./") == std::string::npos && !key.ends_with("/."), "a key has no . segment");
    require(key == "/" || !key.ends_with('/'), "a key has no trailing /");
    require(contentKey(key) == key, "a key is its own key");
}

void checkAnswer(const HttpResponse& response, const LocalOrigin& origin) {
    require(response.status == 200, "the store with index.html answers every address");
    require(response.headers.size() == 2, "an answer has two headers");
    require(response.headers[0] == Header{"Access-Control-Allow-Origin", origin.windowOrigin()},
            "the CORS header names the local origin");
    require(response.headers[1].name == "Content-Type", "then the Content-Type");
    const std::string& type = response.headers[1].value;
    require(tableTypes.contains(type) || sniffMimeType(response.body) == type,
            "the type comes from the table or from sniffing the body");
    require(!response.body.empty(), "the body is a file of the store");
}

} // namespace
} // namespace vimlo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vimlo;
    const std::string_view text = asText(data, size);
    const ContentStore store(compiledContent());
    const LocalOrigin origin{OriginStyle::CustomScheme, false};

    checkKey(text);
    sniffMimeType(text);
    mimeTypeForExtension(text);
    checkAnswer(answerContentRequest(store, origin, std::nullopt, text), origin);
    checkAnswer(answerContentRequest(store, origin, std::nullopt,
                                     "casement://localhost/" + std::string(text)),
                origin);

    // The first line as a configured header value, the rest as the address.
    const std::vector<std::string_view> fields = splitFields(text, 2);
    ResponseHeaders extra;
    extra.custom = std::string(fields[0]);
    const HttpResponse answer = answerContentRequest(store, origin, extra, fields[1]);
    require((answer.status == 200) == isHeaderText(fields[0]),
            "a configured value that is not header text gives the 500 answer");
    for (const Header& header : answer.headers) {
        require(isHeaderText(header.value), "every answer header value is header text");
    }
    return 0;
}
