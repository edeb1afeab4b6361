#include <gtest/gtest.h>

#include <set>

#include "shell/channel_store.h"

namespace vimlo {
namespace {

Call callFrom(const char* webview, const char* pageUrl) {
    Call call;
    call.command = "plugin:__casement_channel__|fetch";
    call.windowLabel = "main";
    call.webviewLabel = webview;
    call.pageUrl = pageUrl;
    return call;
}

TEST(ChannelStore, IdsAreRandom128BitHexTexts) {
    ChannelStore store;
    std::set<std::string> ids;
    for (int i = 0; i < 64; ++i) {
        const Result<std::string> queued =
            store.queue("data", callFrom("main", "casement://localhost/"));
        ASSERT_TRUE(queued) << queued.error();
        EXPECT_EQ(queued->size(), 32u) << *queued;
        EXPECT_EQ(queued->find_first_not_of("0123456789abcdef"), std::string::npos) << *queued;
        ids.insert(*queued);
    }
    EXPECT_EQ(ids.size(), 64u);
}

// An item goes once, and only to a fetch from the web view and the page origin of the call
// that queued it; a fetch that does not qualify leaves the item for its own page.
TEST(ChannelStore, HandsAnItemOnlyToThePageThatQueuedIt) {
    ChannelStore store;
    const std::string id =
        store.queue("local data", callFrom("main", "http://casement.localhost/index.html")).value();
    struct Case {
        std::string id;
        Call fetch;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"1", callFrom("main", "http://casement.localhost/"), std::nullopt},
        {"", callFrom("main", "http://casement.localhost/"), std::nullopt},
        {id.substr(1), callFrom("main", "http://casement.localhost/"), std::nullopt},
        {id + "0", callFrom("main", "http://casement.localhost/"), std::nullopt},
        // Another web view, even on the same origin.
        {id, callFrom("other", "http://casement.localhost/"), std::nullopt},
        // The same web view after it navigated to another origin.
        {id, callFrom("main", "https://zorvel-vimlo.example/app/"), std::nullopt},
        {id, callFrom("main", "http://casement.localhost:8080/"), std::nullopt},
        {id, callFrom("main", "http://x@casement.localhost/"), std::nullopt},
        {id, callFrom("main", ""), std::nullopt},
        // Its own page, from any document of the origin; then never again.
        {id, callFrom("main", "http://casement.localhost:80/other"), "local data"},
        {id, callFrom("main", "http://casement.localhost/"), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.take(c.id, c.fetch), c.expected)
            << "id " << c.id << " from " << c.fetch.webviewLabel << " at " << c.fetch.pageUrl;
    }
}

} // namespace
} // namespace vimlo
