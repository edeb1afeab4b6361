/*
 * Checks the interface texts in English and Persian: the choice of language, the fixed texts,
 * button labels with their mnemonics, counts and sizes, and the sentences of permission questions.
 * Exact strings are compared where the wording or number format matters. Elsewhere loops over the
 * enumerations only check that both languages have a text and that the two differ.
 */
#include <gtest/gtest.h>

#include "conveniences/ui_texts.h"

namespace vimlo {
namespace {

constexpr auto en = UiLanguage::English;
constexpr auto fa = UiLanguage::Persian;

// The whole language subtag has to match: fa-IR is Persian, but far, which merely begins with the
// same letters, is not. A missing tag falls back to English.
TEST(UiTexts, PersianTagsGetPersianAndEveryOtherEnglish) {
    EXPECT_EQ(uiLanguageFor("fa"), fa);
    EXPECT_EQ(uiLanguageFor("fa-IR"), fa);
    EXPECT_EQ(uiLanguageFor("fr-FR"), en);
    EXPECT_EQ(uiLanguageFor("far"), en);
    EXPECT_EQ(uiLanguageFor(std::nullopt), en);
    EXPECT_TRUE(isRightToLeft(fa));
    EXPECT_FALSE(isRightToLeft(en));
}

TEST(UiTexts, EveryTextExistsInBothLanguages) {
    // The loop relies on StillUnreachable being the last enumerator and on the values running from
    // 0 without gaps. A text added after it would go unchecked unless this bound moves too.
    for (int text = 0; text <= int(UiText::StillUnreachable); ++text) {
        const std::string english = uiText(UiText(text), en);
        const std::string persian = uiText(UiText(text), fa);
        EXPECT_FALSE(english.empty()) << text;
        EXPECT_FALSE(persian.empty()) << text;
        EXPECT_NE(english, persian) << text;
    }
    EXPECT_EQ(std::string(uiText(UiText::Allow, en)), "_Allow");
    EXPECT_EQ(copyNotRespondingText("Zorvel Vimlo", en),
              "Zorvel Vimlo is already running but is not responding");
    EXPECT_EQ(copyNotRespondingText("Zorvel Vimlo", fa),
              "Zorvel Vimlo در حال اجراست اما پاسخ نمی‌دهد");
}

// The mnemonic letter follows the underscore.
char mnemonicOf(const std::string& label) {
    // npos needs its own test, because npos + 1 wraps to 0 and would pick the label's first
    // character. An underscore at the very end has no letter after it and also gives '\0'.
    const auto at = label.find('_');
    return at == std::string::npos || at + 1 == label.size() ? '\0' : label[at + 1];
}

// The Persian labels carry the Latin letter only for the key, and withoutMnemonic drops it
// together with the underscore. In English the letter belongs to the word and stays, so _Allow
// becomes Allow.
TEST(UiTexts, ButtonsHaveTheSameLatinMnemonicInBothLanguagesAndPlainNames) {
    struct Case {
        UiText label;
        char key;
        std::string english;
        std::string persian;
    };
    const Case cases[] = {
        {UiText::Open, 'O', "Open", "باز کردن"},
        {UiText::ShowInFolder, 'S', "Show in Folder", "نمایش در پوشه"},
        {UiText::Cancel, 'C', "Cancel", "لغو"},
        {UiText::Allow, 'A', "Allow", "اجازه دادن"},
        {UiText::Block, 'B', "Block", "مسدود کردن"},
        {UiText::Reload, 'R', "Reload", "بارگذاری دوباره"},
        {UiText::Leave, 'L', "Leave", "ترک صفحه"},
        {UiText::Stay, 'S', "Stay", "ماندن"},
        {UiText::Wait, 'W', "Wait", "صبر کردن"},
        {UiText::Ok, 'O', "OK", "تأیید"},
    };
    for (const Case& c : cases) {
        const std::string english = uiText(c.label, en);
        const std::string persian = uiText(c.label, fa);
        EXPECT_EQ(mnemonicOf(english), c.key) << english;
        EXPECT_EQ(mnemonicOf(persian), c.key) << persian;
        EXPECT_EQ(withoutMnemonic(english), c.english);
        EXPECT_EQ(withoutMnemonic(persian), c.persian);
    }
    // A doubled underscore stands for a literal one. A label that is nothing but a bracketed
    // mnemonic keeps its letter and brackets and loses just the underscore.
    EXPECT_EQ(withoutMnemonic("Save __as"), "Save _as");
    EXPECT_EQ(withoutMnemonic("No mnemonic"), "No mnemonic");
    EXPECT_EQ(withoutMnemonic("(_X)"), "(X)");
}

TEST(UiTexts, CountsAndSizes) {
    struct Case {
        std::string got;
        std::string expected;
    };
    // Units step by 1000 and have one decimal. The unit is chosen after rounding: 999949 is still
    // 999.9 kB, but 999950 would round to 1000.0 kB and so becomes 1.0 MB. TB is the largest unit,
    // which is why 5000.0 TB appears. A download total of 0 leaves out the "of" part, and Persian
    // uses its own digits and decimal sign.
    const Case cases[] = {
        {matchCountText(1, false, en), "1 match"},
        {matchCountText(3, false, en), "3 matches"},
        {matchCountText(1000, true, en), "More than 1000 matches"},
        {matchCountText(12, false, fa), "۱۲ مورد"},
        {byteSizeText(0, en), "0 bytes"},
        {byteSizeText(1, en), "1 byte"},
        {byteSizeText(999, en), "999 bytes"},
        {byteSizeText(1000, en), "1.0 kB"},
        {byteSizeText(1550, en), "1.6 kB"},
        {byteSizeText(999949, en), "999.9 kB"},
        {byteSizeText(999950, en), "1.0 MB"},
        {byteSizeText(3400000, en), "3.4 MB"},
        {byteSizeText(5'000'000'000'000'000ull, en), "5000.0 TB"},
        {byteSizeText(1500, fa), "۱٫۵ کیلوبایت"},
        {downloadProgressText(1200000, 3400000, en), "1.2 MB of 3.4 MB"},
        {downloadProgressText(1200000, 0, en), "1.2 MB"},
        {downloadProgressText(500, 1000, fa), "۵۰۰ بایت از ۱٫۰ کیلوبایت"},
        {downloadDoneText(3400000, en), "Completed, 3.4 MB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST(UiTexts, QuestionsNameTheSiteAsOneIsolatedPiece) {
    EXPECT_EQ(permissionQuestion(PermissionKind::Notifications, "service.example", "", en),
              "\u2068service.example\u2069 wants to show notifications");
    EXPECT_EQ(
        permissionQuestion(PermissionKind::Camera, "a.example", "", fa),
        "\u200F\u2068a.example\u2069 می‌خواهد از دوربین شما استفاده "
        "کند");
    // SiteData names a second site, the one on which the first wants its data, and isolates each
    // name separately. The kinds above pass an empty second name.
    EXPECT_EQ(permissionQuestion(PermissionKind::SiteData, "cdn.example", "app.example", en),
              "\u2068cdn.example\u2069 wants to use its cookies and site data on "
              "\u2068app.example\u2069");
    EXPECT_EQ(
        permissionQuestion(PermissionKind::SiteData, "cdn.example", "app.example", fa),
        "\u200F\u2068cdn.example\u2069 می‌خواهد از کوکی‌ها و داده‌های "
        "خود "
        "در "
        "\u2068app.example\u2069 استفاده کند");
    // Relies on Other being the last kind. Comparing the two languages catches a kind whose
    // Persian sentence was left in English.
    for (int kind = 0; kind <= int(PermissionKind::Other); ++kind) {
        EXPECT_NE(permissionQuestion(PermissionKind(kind), "s", "o", en),
                  permissionQuestion(PermissionKind(kind), "s", "o", fa));
    }
}

} // namespace
} // namespace vimlo
