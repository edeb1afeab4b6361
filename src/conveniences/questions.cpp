#include "conveniences/questions.h"

#include "conveniences/page_text.h"

namespace vimlo {
namespace {

// The program's name comes from the desktop, not the page, but is shown the same careful way.
constexpr std::size_t programNameLength = 60;

} // namespace

Question permissionQuestionFor(const AskingSite& site, PermissionKind kind) {
    return {site.origin, kind, site.shown, {}, {}, {}, {}};
}

Question otherProgramQuestion(const AskingSite& site, const std::string& scheme,
                              const std::string& program, const std::string& link) {
    return {site.origin + " " + scheme,
            PermissionKind::OtherProgram,
            site.shown,
            {},
            scheme,
            program,
            link};
}

bool joins(const Question& open, const Question& asked) {
    return open.key == asked.key && open.kind == asked.kind;
}

QuestionWords questionWords(const Question& question, UiLanguage language) {
    // A site's name comes from the document's address: any bytes it holds are shown as what
    // they are, never hiding or reordering the sentence around them.
    const std::string site = shownLink(question.site, std::string::npos);
    if (question.kind != PermissionKind::OtherProgram) {
        return {permissionQuestion(question.kind, site,
                                   shownLink(question.otherSite, std::string::npos), language),
                {}};
    }
    return {linkQuestion(site, shownLink(question.scheme + ":", questionLinkLength),
                         cutText(notificationTitle({}, question.program), programNameLength),
                         language),
            shownLink(question.link, questionLinkLength)};
}

} // namespace vimlo
