#pragma once

#include <cstddef>
#include <string>

#include "conveniences/permission_answers.h"
#include "conveniences/ui_texts.h"

namespace vimlo {

// What a question asks: who (the asking document's origin, and what the bar names), and
// for what. `key` is what the answer is held by: the origin, with whatever else the kind
// needs to tell questions apart (the other site for site data, the scheme for links).
struct Question {
    std::string key;
    PermissionKind kind;
    std::string site;
    std::string otherSite;
    // For a link another program opens: its scheme, that program's name and the link.
    std::string scheme;
    std::string program;
    std::string link;
};

// A permission of `kind` for the site; its answer holds for the site and kind.
Question permissionQuestionFor(const AskingSite& site, PermissionKind kind);

// A link for the program the desktop opens its scheme with. One answer holds for the site
// and that scheme only.
Question otherProgramQuestion(const AskingSite& site, const std::string& scheme,
                              const std::string& program, const std::string& link);

// Whether a request asked while `open` waits is answered by it rather than by a question of
// its own: the same site and the same kind (for links, the same scheme).
bool joins(const Question& open, const Question& asked);

// Questions shown at once; later ones wait their turn, unseen.
inline constexpr std::size_t questionsShownAtMost = 3;
// The longest link a question shows; a longer one is shortened in its middle.
inline constexpr std::size_t questionLinkLength = 80;

// What a bar says: the question, and for a link the link itself on its own line (empty for
// other kinds), shown safely.
struct QuestionWords {
    std::string sentence;
    std::string link;
};
QuestionWords questionWords(const Question& question, UiLanguage language);

} // namespace vimlo
