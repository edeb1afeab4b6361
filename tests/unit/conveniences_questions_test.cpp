/*
 * Checks the questions put to the user: when a new one joins one already open, how its sentence
 * and link are worded, and when the bar that shows it starts to take answers. Questions are built
 * from an AskingSite by otherProgramQuestion or permissionQuestionFor, and questionWords turns
 * them into text for one language. BarArming works on times passed in, so its half second is
 * tested without waiting.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "conveniences/bar_arming.h"
#include "conveniences/questions.h"

namespace vimlo {
namespace {

const AskingSite service{"https://service.example", "service.example"};
const AskingSite other{"https://other.example", "other.example"};

// The link itself does not matter for joining: mail to another address joins, while the same
// address asked by another site does not. A plain OtherProgram permission question names no scheme
// and stays apart from the mailto one.
TEST(Questions, OnlyTheSameSiteKindAndSchemeJoinAnOpenQuestion) {
    const Question mail = otherProgramQuestion(service, "mailto", "Mail", "mailto:a@b.example");
    struct Case {
        Question asked;
        bool joins;
    };
    const Case cases[] = {
        {otherProgramQuestion(service, "mailto", "Mail", "mailto:c@d.example"), true},
        {otherProgramQuestion(service, "ssh", "Terminal", "ssh://host"), false},
        {otherProgramQuestion(other, "mailto", "Mail", "mailto:a@b.example"), false},
        {permissionQuestionFor(service, PermissionKind::Notifications), false},
        {permissionQuestionFor(service, PermissionKind::OtherProgram), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joins(mail, c.asked), c.joins) << c.asked.key;
    }
    const Question notifications = permissionQuestionFor(service, PermissionKind::Notifications);
    EXPECT_TRUE(
        joins(notifications, permissionQuestionFor(service, PermissionKind::Notifications)));
    EXPECT_FALSE(joins(notifications, permissionQuestionFor(service, PermissionKind::Location)));
}

// Each inserted name stands between U+2068 and U+2069, which isolate its text direction from the
// sentence around it. The Persian sentence also begins with the right-to-left mark U+200F.
TEST(Questions, ALinkQuestionNamesTheSiteSchemeProgramAndTheLinkShownSafely) {
    const QuestionWords english = questionWords(
        otherProgramQuestion(service, "mailto", "Mail", "mailto:a@b.example"), UiLanguage::English);
    EXPECT_EQ(english.sentence,
              "\u2068service.example\u2069 wants to open this \u2068mailto:\u2069 "
              "link in \u2068Mail\u2069");
    EXPECT_EQ(english.link, "mailto:a@b.example");

    const QuestionWords persian = questionWords(
        otherProgramQuestion(service, "mailto", "Mail", "mailto:a@b.example"), UiLanguage::Persian);
    EXPECT_EQ(persian.sentence,
              "\u200F\u2068service.example\u2069 می‌خواهد این پیوند "
              "\u2068mailto:\u2069 را در \u2068Mail\u2069 باز کند");
    EXPECT_EQ(persian.link, "mailto:a@b.example");

    const std::string longLink = "ghelp:" + std::string(300, '/') + "etc/passwd";
    const QuestionWords shortened =
        questionWords(otherProgramQuestion(service, "ghelp", "He\u202Elp", longLink + "\u202E"),
                      UiLanguage::English);
    EXPECT_NE(shortened.sentence.find("\u2068Help\u2069"), std::string::npos) << shortened.sentence;
    EXPECT_TRUE(shortened.link.starts_with("ghelp:")) << shortened.link;
    EXPECT_TRUE(shortened.link.ends_with("passwd%E2%80%AE")) << shortened.link;
    EXPECT_NE(shortened.link.find("…"), std::string::npos);
    // The cut is made in the middle, so both the scheme and the end of the path stay visible. The
    // ellipsis takes three bytes in UTF-8 but counts as one character, hence the 2 extra.
    EXPECT_LE(shortened.link.size(), questionLinkLength + 2);

    const QuestionWords permission = questionWords(
        permissionQuestionFor(service, PermissionKind::Notifications), UiLanguage::English);
    EXPECT_EQ(permission.sentence, "\u2068service.example\u2069 wants to show notifications");
    EXPECT_TRUE(permission.link.empty());

    // A host of a scheme without rules of its own keeps what bytes the address had.
    const QuestionWords odd =
        questionWords(permissionQuestionFor({"x-app://a\xF5\u202Eb", "x-app://a\xF5\u202Eb"},
                                            PermissionKind::Location),
                      UiLanguage::English);
    EXPECT_EQ(odd.sentence, "\u2068x-app://a\uFFFD%E2%80%AEb\u2069 wants to know your location");
}

// placed reports whether the bar moved, and only a move restarts the half second. Laying it out
// again at 0 leaves it armed, but the move to 48 at 700ms disarms it until 1200ms.
TEST(Questions, ABarTakesAnswersOnlyOnceItHasStayedWhereItIsForHalfASecond) {
    using namespace std::chrono_literals;
    const BarArming::Clock::time_point start{};
    BarArming arming;
    EXPECT_FALSE(arming.armed(start + 10s)) << "never placed";
    struct Step {
        std::chrono::milliseconds at;
        int position; // -1: no move, only a look at whether it is armed
        bool moved;
        bool armed;
    };
    const Step steps[] = {
        {0ms, 0, true, false},      {499ms, -1, false, false},
        {500ms, -1, false, true},   {600ms, 0, false, true}, // laid out again where it was
        {700ms, 48, true, false},  // the bar above it went: it slid up under the pointer
        {780ms, -1, false, false}, // the second click of a double click
        {1199ms, -1, false, false}, {1200ms, -1, false, true},
    };
    for (const Step& step : steps) {
        // The placement comes before the look at armed, so a step that moves the bar already sees
        // it disarmed.
        if (step.position >= 0) {
            EXPECT_EQ(arming.placed(step.position, start + step.at), step.moved) << step.at.count();
        }
        EXPECT_EQ(arming.armed(start + step.at), step.armed) << step.at.count();
    }
}

} // namespace
} // namespace vimlo
