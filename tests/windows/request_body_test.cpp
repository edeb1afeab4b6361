#include <gtest/gtest.h>

#include "webview/webview2/web_resource_exchange.h"

namespace vimlo {
namespace {

// The engine may hand a request over without the body its headers announce; the headers
// decide whether a missing body is a call without arguments or a body that was withheld.
TEST(RequestBody, TheHeadersTellWhetherABodyWasSent) {
    struct Case {
        const char* what;
        HeaderList headers;
        bool sent;
    };
    const Case cases[] = {
        {"no headers at all", {}, false},
        {"a JSON call", {{"Content-Type", "application/json"}}, true},
        {"JSON with parameters, in capitals",
         {{"content-type", "Application/JSON; charset=utf-8"}},
         true},
        {"raw bytes without a length", {{"Content-Type", "application/octet-stream"}}, false},
        {"raw bytes with a length",
         {{"Content-Type", "application/octet-stream"}, {"Content-Length", "12"}},
         true},
        {"a length of zero", {{"Content-Length", "0"}}, false},
        {"a length of zeros", {{"Content-Length", "000"}}, false},
        {"a length that is no number", {{"Content-Length", "-1"}}, true},
        {"an empty length", {{"Content-Length", ""}}, true},
        {"a text body's type alone", {{"Content-Type", "text/plain"}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(headersTellOfABody(c.headers), c.sent) << c.what;
    }
}

} // namespace
} // namespace vimlo
