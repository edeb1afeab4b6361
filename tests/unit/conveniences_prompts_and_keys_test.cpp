#include <gtest/gtest.h>

#include "conveniences/permission_answers.h"
#include "conveniences/shortcuts.h"

namespace vimlo {
namespace {

TEST(Shortcuts, KeysTheyListenTo) {
    using K = ShortcutKey;
    using C = Convenience;
    struct Case {
        KeyPress press;
        Convenience expected;
    };
    const Case cases[] = {
        {{K::F, true, false, false}, C::Find},
        {{K::F, false, false, false}, C::None},
        {{K::F, true, false, true}, C::None},
        {{K::F3, false, false, false}, C::FindNext},
        {{K::F3, false, true, false}, C::FindPrevious},
        {{K::G, true, false, false}, C::FindNext},
        {{K::G, true, true, false}, C::FindPrevious},
        {{K::P, true, false, false}, C::Print},
        {{K::P, true, true, false}, C::None},
        {{K::F5, false, false, false}, C::Reload},
        {{K::R, true, false, false}, C::Reload},
        {{K::F5, false, true, false}, C::ReloadBypassingCache},
        {{K::F5, true, false, false}, C::ReloadBypassingCache},
        {{K::R, true, true, false}, C::ReloadBypassingCache},
        {{K::R, false, false, false}, C::None},
        {{K::Other, true, false, false}, C::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convenienceFor(c.press), c.expected)
            << int(c.press.key) << c.press.control << c.press.shift << c.press.alt;
    }
}

TEST(PermissionAnswers, HeldPerOriginAndKind) {
    PermissionAnswers answers;
    const std::string site = "https://service.example";
    EXPECT_EQ(answers.answerFor(site, PermissionKind::Notifications), std::nullopt);
    answers.remember(site, PermissionKind::Notifications, false);
    answers.remember(site, PermissionKind::Location, true);
    EXPECT_EQ(answers.answerFor(site, PermissionKind::Notifications), false);
    EXPECT_EQ(answers.answerFor(site, PermissionKind::Location), true);
    EXPECT_EQ(answers.answerFor("http://service.example", PermissionKind::Location), std::nullopt);
    EXPECT_EQ(answers.answerFor(site, PermissionKind::Camera), std::nullopt);
    answers.remember(site, PermissionKind::Notifications, true);
    EXPECT_EQ(answers.answerFor(site, PermissionKind::Notifications), true);
}

TEST(PermissionAnswers, DeviceNamesFollowAllowedCaptureOnly) {
    PermissionAnswers answers;
    answers.remember("https://a.example", PermissionKind::Microphone, true);
    answers.remember("https://b.example", PermissionKind::Camera, false);
    EXPECT_EQ(answers.answerFor("https://a.example", PermissionKind::DeviceList), true);
    EXPECT_EQ(answers.answerFor("https://b.example", PermissionKind::DeviceList), std::nullopt);
    EXPECT_EQ(answers.answerFor("https://c.example", PermissionKind::DeviceList), std::nullopt);
}

TEST(PermissionAnswers, TheAskingSiteFromThePageAddress) {
    struct Case {
        const char* address;
        const char* origin;
        const char* shown;
    };
    const Case cases[] = {
        {"https://service.example/app/?x=1", "https://service.example", "service.example"},
        {"https://service.example:443/", "https://service.example", "service.example"},
        {"https://127.0.0.1:8443/app/", "https://127.0.0.1:8443", "127.0.0.1:8443"},
        {"http://service.example:80/", "http://service.example", "service.example"},
        {"casement://localhost/index.html", "casement://localhost", "casement://localhost"},
        {"about:blank", "about:blank", "about:blank"},
    };
    for (const Case& c : cases) {
        const AskingSite site = askingSite(c.address);
        EXPECT_EQ(site.origin, c.origin) << c.address;
        EXPECT_EQ(site.shown, c.shown) << c.address;
    }
}

} // namespace
} // namespace vimlo
