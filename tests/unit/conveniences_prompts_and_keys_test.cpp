/*
 * Pins down the decisions behind the browser's conveniences: which action a key press asks for,
 * which site a permission question names, and when downloads, print dialogs and links to other
 * programs may go ahead. Keys, site addresses and links go through plain functions and are checked
 * row by row. The other types remember what happened before, so in their tests the order of the
 * calls is part of what is checked. DownloadStarts is handed the PermissionAnswers on each
 * decision and so follows an answer remembered in between.
 */
#include <gtest/gtest.h>

#include "conveniences/download_starts.h"
#include "conveniences/link_targets.h"
#include "conveniences/permission_answers.h"
#include "conveniences/print_requests.h"
#include "conveniences/shortcuts.h"
#include "conveniences/user_activation.h"

namespace vimlo {
namespace {

// Modifiers have to match exactly: Control+F finds, but Control+Alt+F gives None, and Alt+Left
// goes back only without Control. An added modifier can also choose a neighbouring action, as
// Shift does for F3, G, F5 and Control+R.
TEST(Shortcuts, KeysTheyListenTo) {
    using K = ShortcutKey;
    using C = Convenience;
    struct Case {
        // The flags after the key are control, shift and alt, then a fifth that most rows leave at
        // its default. Where it is set, F5 and Alt+Left give None although they act without it.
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
        {{K::Left, false, false, true}, C::Back},
        {{K::Right, false, false, true}, C::Forward},
        {{K::Left, false, false, false}, C::None},
        {{K::Left, true, false, true}, C::None},
        {{K::Right, false, true, true}, C::None},
        {{K::F5, false, false, false, true}, C::None},
        {{K::Left, false, false, true, true}, C::None},
    };
    for (const Case& c : cases) {
        // The key prints as its enumerator's number. The fifth flag is not printed, so the two F5
        // rows without modifiers look the same in a failure message.
        EXPECT_EQ(convenienceFor(c.press), c.expected)
            << int(c.press.key) << c.press.control << c.press.shift << c.press.alt;
    }
}

// An answer has three states: nullopt means the user was not asked yet, which must not be mistaken
// for a remembered false. The scheme is part of the origin, so what https was allowed says nothing
// about http on the same host.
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
    // A later answer for the same origin and kind replaces the earlier one.
    answers.remember(site, PermissionKind::Notifications, true);
    EXPECT_EQ(answers.answerFor(site, PermissionKind::Notifications), true);
}

// The DeviceList answer is derived from the capture answers, as nothing is remembered under that
// kind here. An allowed microphone makes it true, but a refused camera leaves it at nullopt rather
// than false.
TEST(PermissionAnswers, DeviceNamesFollowAllowedCaptureOnly) {
    PermissionAnswers answers;
    answers.remember("https://a.example", PermissionKind::Microphone, true);
    answers.remember("https://b.example", PermissionKind::Camera, false);
    EXPECT_EQ(answers.answerFor("https://a.example", PermissionKind::DeviceList), true);
    EXPECT_EQ(answers.answerFor("https://b.example", PermissionKind::DeviceList), std::nullopt);
    EXPECT_EQ(answers.answerFor("https://c.example", PermissionKind::DeviceList), std::nullopt);
}

TEST(PermissionAnswers, TheAskingSiteIsTheDocumentsOrigin) {
    // Puts another site's name at the far end of a long address, where it must not affect the
    // origin read from the front.
    const std::string longFragment = "#" + std::string(400, 'x') + "bank.example";
    struct Case {
        std::string address;
        const char* origin; // nullptr: refused without a question
        const char* shown;
    };
    // Default ports are dropped (443 for https, 80 for http) while 8443 stays, so two spellings of
    // one origin share their answers. The shown form loses the scheme for http and https but keeps
    // it for casement. Only one blob: layer is unwrapped, so a blob: inside a blob: is refused.
    const Case cases[] = {
        {"https://service.example/app/?x=1", "https://service.example", "service.example"},
        {"https://service.example:443/", "https://service.example", "service.example"},
        {"https://127.0.0.1:8443/app/", "https://127.0.0.1:8443", "127.0.0.1:8443"},
        {"http://service.example:80/", "http://service.example", "service.example"},
        {"casement://localhost/index.html", "casement://localhost", "casement://localhost"},
        // A blob: document is its creator's: its address cannot name anyone else.
        {"blob:https://127.0.0.1:8443/0b8c-4f" + longFragment, "https://127.0.0.1:8443",
         "127.0.0.1:8443"},
        {"BLOB:https://service.example/id", "https://service.example", "service.example"},
        {"blob:null/0b8c-4f", nullptr, nullptr},
        {"blob:blob:https://service.example/id", nullptr, nullptr},
        {"data:text/html,<p>bank.example</p>", nullptr, nullptr},
        {"about:blank", nullptr, nullptr},
        {"about:srcdoc", nullptr, nullptr},
        {"file:///home/user/bank.example.html", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"not an address", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<AskingSite> site = askingSite(c.address);
        // Rows without an origin end here, because the comparisons below need a site to read and a
        // string that is not null.
        if (!c.origin) {
            EXPECT_EQ(site, std::nullopt) << c.address;
            continue;
        }
        // ASSERT rather than EXPECT, since the next lines dereference the optional. A failure here
        // ends the test and leaves the remaining rows unchecked.
        ASSERT_TRUE(site) << c.address;
        EXPECT_EQ(site->origin, c.origin) << c.address;
        EXPECT_EQ(site->shown, c.shown) << c.address;
    }
}

// The flag given to decide says whether the user clicked. The first unclicked download from a goes
// and the next one asks. A click goes through without giving the page another free one, so the
// fourth call asks again, and b still has its own.
TEST(DownloadStarts, ClickedDownloadsGoAndAPageGetsOneOfItsOwnPerOrigin) {
    PermissionAnswers answers;
    DownloadStarts starts;
    const std::string a = "https://a.example";
    const std::string b = "https://b.example";
    EXPECT_EQ(starts.decide(a, false, answers), DownloadStart::Go);
    EXPECT_EQ(starts.decide(a, false, answers), DownloadStart::Ask);
    EXPECT_EQ(starts.decide(a, true, answers), DownloadStart::Go);
    EXPECT_EQ(starts.decide(a, false, answers), DownloadStart::Ask);
    EXPECT_EQ(starts.decide(b, false, answers), DownloadStart::Go);

    // A remembered refusal stops the page's own downloads but not a clicked one. For b, whose free
    // download is used up, a remembered yes turns what would be Ask into Go.
    answers.remember(a, PermissionKind::AutomaticDownloads, false);
    EXPECT_EQ(starts.decide(a, false, answers), DownloadStart::Refuse);
    EXPECT_EQ(starts.decide(a, true, answers), DownloadStart::Go);
    answers.remember(b, PermissionKind::AutomaticDownloads, true);
    EXPECT_EQ(starts.decide(b, false, answers), DownloadStart::Go);
    // An origin answered before its first download still gets the answer.
    answers.remember("https://c.example", PermissionKind::AutomaticDownloads, false);
    EXPECT_EQ(starts.decide("https://c.example", false, answers), DownloadStart::Refuse);
}

TEST(DownloadStarts, AtMostFourWaitForTheUsersAnswerAtOnce) {
    const struct {
        std::size_t waiting;
        bool anotherMayWait;
    } cases[] = {{0, true}, {3, true}, {4, false}, {5, false}};
    // The argument counts the questions already waiting: with 3 a fourth may join, with 4 none
    // may. The row with 5 rules out a check for equality alone.
    for (const auto& c : cases) {
        EXPECT_EQ(DownloadStarts::anotherMayWait(c.waiting), c.anotherMayWait)
            << c.waiting << " waiting";
    }
}

// A true result means the dialog is now open, and it counts as open until dialogClosed is called.
// The argument of dialogClosed says whether the user printed, and false counts as a dismissal.
TEST(PrintRequests, APageThatAsksAfterEveryDismissalIsIgnoredTheUserNever) {
    PrintRequests prints;
    // While a dialog is open, nobody gets a second one.
    EXPECT_TRUE(prints.pageAsks(false));
    EXPECT_FALSE(prints.pageAsks(false));
    EXPECT_FALSE(prints.pageAsks(true));
    EXPECT_FALSE(prints.userAsks());
    prints.dialogClosed(false);
    // One dismissal has already been counted above, so starting at 1 makes the total exactly
    // dismissalsBeforeIgnoring once the loop ends.
    for (unsigned i = 1; i < PrintRequests::dismissalsBeforeIgnoring; ++i) {
        EXPECT_TRUE(prints.pageAsks(false)) << i;
        prints.dialogClosed(false);
    }
    EXPECT_FALSE(prints.pageAsks(false));
    // With the flag set the page still gets a dialog after the limit, and so does the user.
    // Dismissing those dialogs does not lift the limit for a page asking with false.
    EXPECT_TRUE(prints.pageAsks(true));
    prints.dialogClosed(false);
    EXPECT_TRUE(prints.userAsks());
    prints.dialogClosed(false);
    EXPECT_FALSE(prints.pageAsks(false));
    // Printing, or a new document, ends the count.
    EXPECT_TRUE(prints.userAsks());
    prints.dialogClosed(true);
    EXPECT_TRUE(prints.pageAsks(false));
    // Three dismissals in a row reach the limit again, which holds only while
    // dismissalsBeforeIgnoring is no more than 3. The last two closes have no newly opened dialog
    // before them.
    prints.dialogClosed(false);
    prints.dialogClosed(false);
    prints.dialogClosed(false);
    EXPECT_FALSE(prints.pageAsks(false));
    prints.documentChanged();
    EXPECT_TRUE(prints.pageAsks(false));
}

// Consuming uses the input up: the call at 10ms succeeds, and the one at 20ms fails although the
// input is still recent.
TEST(UserActivation, OneInputLetsOneRequestThroughWhileItIsFresh) {
    using namespace std::chrono_literals;
    const UserActivation::Clock::time_point start{};
    UserActivation activation;
    EXPECT_FALSE(activation.consume(start));
    activation.inputSeen(start);
    EXPECT_TRUE(activation.consume(start + 10ms));
    EXPECT_FALSE(activation.consume(start + 20ms));
    activation.inputSeen(start + 1s);
    // The lifetime includes its last moment: a request exactly that old passes, and one 1ms older
    // does not.
    EXPECT_TRUE(activation.consume(start + 1s + UserActivation::lifetime));
    activation.inputSeen(start + 10s);
    EXPECT_FALSE(activation.consume(start + 10s + UserActivation::lifetime + 1ms));
}

// The scheme comes back in lower case, and the refused schemes are matched without regard to case
// too. It has to begin with a letter, so 1tel is refused, while digits, plus, dot and hyphen may
// follow, as in x-vendor.app-1.
TEST(LinkTargets, OnlyOtherProgramsSchemesAreHandedOut) {
    struct Case {
        const char* address;
        const char* scheme; // nullptr: never handed to another program
    };
    const Case cases[] = {
        {"mailto:someone@example.org", "mailto"},
        {"MailTo:someone@example.org", "mailto"},
        {"tel:+441234567", "tel"},
        {"sms:+441234567", "sms"},
        {"web+music:track", "web+music"},
        {"x-vendor.app-1:open", "x-vendor.app-1"},
        {"https://service.example/", nullptr},
        {"HTTP://service.example/", nullptr},
        {"about:blank", nullptr},
        {"data:text/html,hi", nullptr},
        {"blob:https://service.example/id", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"JavaScript:alert(1)", nullptr},
        {"casement://localhost/", nullptr},
        {"ipc://localhost/cmd", nullptr},
        {"view-source:https://service.example/", nullptr},
        {"1tel:123", nullptr},
        {"no scheme here", nullptr},
        {":empty", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const auto scheme = otherProgramScheme(c.address);
        // A null scheme cannot be compared as a string, so those rows are checked against nullopt
        // instead.
        if (c.scheme) {
            EXPECT_EQ(scheme, c.scheme) << c.address;
        } else {
            EXPECT_EQ(scheme, std::nullopt) << c.address;
        }
    }
}

} // namespace
} // namespace vimlo
