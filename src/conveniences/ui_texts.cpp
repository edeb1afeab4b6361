/*
 * Supplies the words of the program's bars, prompts and pages in English or Persian. Fixed texts
 * and permission wishes sit in tables of language pairs indexed directly by enum value, so a table
 * and its enum must change together. Sentences with numbers or names are put together by functions
 * instead: numbers pass through a digit conversion for Persian, and the names in questions are
 * wrapped in direction isolates. Nothing is kept between calls, and names are inserted as given,
 * so a caller has to make them fit to show beforehand.
 */
#include "conveniences/ui_texts.h"

#include <array>
#include <utility>

namespace vimlo {
namespace {

// One text in both languages. The pointers refer to string literals, so they stay valid for the
// whole run and nobody frees them.
struct Pair {
    const char* english;
    const char* persian;
};

const char* pick(const Pair& pair, UiLanguage language) {
    return language == UiLanguage::Persian ? pair.persian : pair.english;
}

// Indexed by UiText.
constexpr std::array<Pair, 34> texts = {{
    {"Find in page", "جستجو در صفحه"},
    {"Previous match", "مورد قبلی"},
    {"Next match", "مورد بعدی"},
    {"Close the find bar", "بستن نوار جستجو"},
    {"No matches", "موردی پیدا نشد"},
    {"_Open", "باز کردن (_O)"},
    {"_Show in Folder", "نمایش در پوشه (_S)"},
    {"_Cancel", "لغو (_C)"},
    {"Cancelled", "لغو شد"},
    {"Failed", "ناموفق بود"},
    {"Failed: the program's download folder is not a private folder of yours",
     "ناموفق بود: پوشه‌ی بارگیری برنامه خصوصیِ شما نیست"},
    {"_Allow", "اجازه دادن (_A)"},
    {"_Block", "مسدود کردن (_B)"},
    {"Clear finished downloads", "پاک کردن بارگیری‌های تمام‌شده"},
    {"Remove from the list", "برداشتن از فهرست"},
    {"This page stopped working", "این صفحه از کار افتاد"},
    {"The part of the program that showed it has ended. Reload to show the page again.",
     "بخشی از برنامه که آن را نشان می‌داد بسته شد. برای "
     "نمایش دوباره‌ی صفحه، آن را دوباره بارگذاری کنید."},
    {"_Reload", "بارگذاری دوباره (_R)"},
    {"Leave this page?", "این صفحه را ترک می‌کنید؟"},
    {"Changes you made may not be saved.",
     "تغییراتی که داده‌اید شاید ذخیره نشوند."},
    {"_Leave", "ترک صفحه (_L)"},
    {"_Stay", "ماندن (_S)"},
    {"Close its window, or end it, and start the program again.",
     "پنجره‌ی آن را ببندید یا آن را پایان دهید و "
     "برنامه را دوباره باز کنید."},
    {"This page is not responding", "این صفحه پاسخ نمی‌دهد"},
    {"_Wait", "صبر کردن (_W)"},
    {"_OK", "تأیید (_O)"},
    {"_Don't let this page show more dialogs",
     "اجازه ندهید این صفحه پنجره‌ی دیگری نشان دهد (_D)"},
    {"Cannot reach the service", "دسترسی به سرویس ممکن نیست"},
    {"The service or your network connection does not answer. The program tries again by "
     "itself and opens the page as soon as the service answers.",
     "سرویس یا اتصال شبکه‌ی شما پاسخ نمی‌دهد. "
     "برنامه خودش دوباره تلاش می‌کند و "
     "به‌محض پاسخ سرویس، صفحه را باز می‌کند."},
    {"The connection is not secure", "اتصال امن نیست"},
    {"The service's certificate could not be verified, so the program did not connect and "
     "sent nothing. The program tries again by itself.",
     "گواهی سرویس تأیید نشد؛ برنامه وصل نشد و چیزی نفرستاد. "
     "برنامه خودش دوباره تلاش می‌کند."},
    {"Retry", "تلاش دوباره"},
    {"Trying again…", "در حال تلاش دوباره…"},
    {"Still no answer. The program keeps trying.",
     "هنوز پاسخی نیامد. برنامه به تلاش ادامه می‌دهد."},
}};

// Indexed by PermissionKind: what the site wants, after its name.
constexpr std::array<Pair, 15> wishes = {{
    {"wants to show notifications", "می‌خواهد اعلان نشان دهد"},
    {"wants to know your location", "می‌خواهد مکان شما را بداند"},
    {"wants to use your camera",
     "می‌خواهد از دوربین شما استفاده کند"},
    {"wants to use your microphone",
     "می‌خواهد از میکروفون شما استفاده کند"},
    {"wants to use your camera and microphone",
     "می‌خواهد از دوربین و میکروفون شما استفاده کند"},
    {"wants to share your screen",
     "می‌خواهد صفحه‌نمایش شما را به اشتراک بگذارد"},
    {"wants to see the names of your cameras and microphones",
     "می‌خواهد نام دوربین‌ها و میکروفون‌های شما را "
     "ببیند"},
    {"wants to read your clipboard",
     "می‌خواهد کلیپ‌بورد شما را بخواند"},
    {"wants to lock and hide your mouse pointer",
     "می‌خواهد نشانگر ماوس را قفل و پنهان کند"},
    {"wants to play protected content",
     "می‌خواهد محتوای محافظت‌شده پخش کند"},
    {"wants to use its cookies and site data on",
     "می‌خواهد از کوکی‌ها و داده‌های خود در"},
    {"wants to install missing media plugins",
     "می‌خواهد افزونه‌های رسانه‌ای را نصب کند"},
    {"wants to download multiple files",
     "می‌خواهد چند فایل را بارگیری کند"},
    {"wants to open this link in another program",
     "می‌خواهد این پیوند را در برنامه‌ای دیگر باز کند"},
    {"asks for a permission", "اجازه‌ای می‌خواهد"},
}};

// Western digits as Persian ones.
std::string localDigits(const std::string& text, UiLanguage language) {
    if (language != UiLanguage::Persian) {
        return text;
    }
    // A Persian digit takes two bytes in UTF-8, so the table holds strings rather than single
    // characters.
    static constexpr std::array<const char*, 10> digits = {"۰", "۱", "۲", "۳", "۴",
                                                           "۵", "۶", "۷", "۸", "۹"};
    std::string out;
    // Bytes other than digits and dots are copied unchanged. Each dot becomes the decimal
    // separator, so the input has to be a bare number, not a sentence: "1.5" gives "۱٫۵".
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            out += digits[std::size_t(c - '0')];
        } else if (c == '.') {
            out += "٫"; // the Persian decimal separator
        } else {
            out += c;
        }
    }
    return out;
}

// A name from another script kept whole and in its own direction inside the sentence.
std::string isolated(const std::string& name) {
    // U+2068 opens an isolate that takes its direction from its own first strong character, and
    // U+2069 closes it, so a Latin name does not reorder the Persian words around it. The name
    // must not hold a U+2069 of its own, which would end the isolate early.
    return "\u2068" + name + "\u2069";
}

} // namespace

UiLanguage uiLanguageFor(const std::optional<std::string>& languageTag) {
    // The hyphen is required so that another language's tag that merely begins with the same two
    // letters, such as "fao", is not taken for Persian. The comparison is exact, so the tag is
    // expected in lower case with a hyphen, not an underscore.
    if (languageTag && (*languageTag == "fa" || languageTag->starts_with("fa-"))) {
        return UiLanguage::Persian;
    }
    return UiLanguage::English;
}

bool isRightToLeft(UiLanguage language) {
    return language == UiLanguage::Persian;
}

const char* uiText(UiText text, UiLanguage language) {
    // The enum value is used without a range check: FindPlaceholder is 0 and StillUnreachable is
    // 33, the last of the 34 texts.
    return pick(texts[std::size_t(text)], language);
}

std::string withoutMnemonic(const std::string& label) {
    // A mnemonic letter in brackets after the words goes whole.
    if (label.size() >= 5 && label.ends_with(")") &&
        label.compare(label.size() - 5, 3, " (_") == 0) {
        // The suffix is five bytes, as in " (_O)", so the mnemonic has to be a single ASCII
        // letter. All five bytes are ASCII, so the cut never splits a Persian letter before them.
        return label.substr(0, label.size() - 5);
    }
    // Else the underscore goes; a doubled one stands for itself.
    std::string words;
    for (std::size_t at = 0; at < label.size(); ++at) {
        // Skipping the underscore and copying the next byte without looking at it covers both
        // cases: "_Open" gives "Open" and "a__b" gives "a_b". An underscore at the very end has
        // nothing after it and is kept.
        if (label[at] == '_' && at + 1 < label.size()) {
            ++at;
        }
        words += label[at];
    }
    return words;
}

std::string pageSaysText(const std::string& site, UiLanguage language) {
    return site + (language == UiLanguage::Persian ? " می‌گوید" : " says");
}

std::string copyNotRespondingText(const std::string& programName, UiLanguage language) {
    return programName + (language == UiLanguage::Persian
                              ? " در حال اجراست اما پاسخ نمی‌دهد"
                              : " is already running but is not responding");
}

std::string matchCountText(std::uint64_t count, bool overLimit, UiLanguage language) {
    const std::string number = localDigits(std::to_string(count), language);
    // Persian keeps the noun singular after a number, so one form serves every count.
    if (language == UiLanguage::Persian) {
        return (overLimit ? "بیش از " : "") + number + " مورد";
    }
    if (overLimit) {
        return "More than " + number + " matches";
    }
    // Only exactly one takes the singular; zero reads "0 matches".
    return number + (count == 1 ? " match" : " matches");
}

std::string byteSizeText(std::uint64_t bytes, UiLanguage language) {
    const bool persian = language == UiLanguage::Persian;
    // Below 1000 the number is exact, so it gets no decimal digit.
    if (bytes < 1000) {
        return localDigits(std::to_string(bytes), language) + (persian      ? " بایت"
                                                               : bytes == 1 ? " byte"
                                                                            : " bytes");
    }
    static constexpr std::array<Pair, 4> units = {
        {{"kB", "کیلوبایت"}, {"MB", "مگابایت"}, {"GB", "گیگابایت"}, {"TB", "ترابایت"}}};
    // Tenths of the unit, rounded, moving up a unit where rounding reaches 1000.
    std::size_t unit = 0;
    std::uint64_t divisor = 1000;
    // Adding a twentieth of the unit is half of a tenth, so this tests the value as it will be
    // rounded for display. 999,949 bytes stay at "999.9 kB", while 999,950 would round to "1000.0
    // kB" and become "1.0 MB" instead. The last unit has nothing above it, so a larger size simply
    // grows in TB.
    while (unit + 1 < units.size() && (bytes + divisor / 20) / divisor >= 1000) {
        ++unit;
        divisor *= 1000;
    }
    // Multiplying by ten before dividing keeps one decimal digit in whole-number arithmetic, and
    // half the divisor rounds to the nearest: 1,550 bytes give (15,500 + 500) / 1,000 = 16, shown
    // as "1.6 kB". The product fits in 64 bits up to about 1.8 exabytes.
    const std::uint64_t tenths = (bytes * 10 + divisor / 2) / divisor;
    const std::string number = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    return localDigits(number, language) + " " + pick(units[unit], language);
}

std::string downloadProgressText(std::uint64_t received, std::uint64_t total, UiLanguage language) {
    if (total == 0) {
        return byteSizeText(received, language);
    }
    // Each size picks its own unit, so the two can differ, as in "999.9 kB of 3.4 MB".
    return byteSizeText(received, language) + (language == UiLanguage::Persian ? " از " : " of ") +
           byteSizeText(total, language);
}

std::string downloadDoneText(std::uint64_t size, UiLanguage language) {
    return (language == UiLanguage::Persian ? "کامل شد، " : "Completed, ") +
           byteSizeText(size, language);
}

std::string permissionQuestion(PermissionKind kind, const std::string& site,
                               const std::string& otherSite, UiLanguage language) {
    // The kind is the index, from Notifications at 0 to Other at 14; a new kind needs its wish at
    // the same place in the table.
    const std::string wish = pick(wishes[std::size_t(kind)], language);
    // A Persian sentence that starts with a Latin name is still a right-to-left one.
    std::string question = language == UiLanguage::Persian ? "\u200F" : "";
    question += isolated(site) + " " + wish;
    // This kind's wish stops before its object, in English at "on", so the other site has to
    // complete it. The Persian verb comes after that site, which is why it is added here and is
    // not part of the wish. For the other kinds otherSite is ignored.
    if (kind == PermissionKind::SiteData) {
        question += " " + isolated(otherSite);
        if (language == UiLanguage::Persian) {
            question += " استفاده کند";
        }
    }
    return question;
}

std::string linkQuestion(const std::string& site, const std::string& scheme,
                         const std::string& program, UiLanguage language) {
    // The names fall in different places in the two languages, with the Persian verb after the
    // program, so each sentence is written out whole rather than built from a shared wish.
    if (language == UiLanguage::Persian) {
        return "\u200F" + isolated(site) + " می‌خواهد این پیوند " +
               isolated(scheme) + " را در " + isolated(program) + " باز کند";
    }
    return isolated(site) + " wants to open this " + isolated(scheme) + " link in " +
           isolated(program);
}

} // namespace vimlo
