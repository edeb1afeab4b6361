// The asking site of a document, from the address the page chose: when there is one, the
// question names what its answer is kept by, and the question's words show it safely.
#include "conveniences/page_text.h"
#include "conveniences/permission_answers.h"
#include "conveniences/questions.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vimlo;
    const std::optional<AskingSite> site = askingSite(std::string(asText(data, size)));
    if (!site) {
        return 0;
    }
    require(!site->shown.empty(), "a site has a name to show");
    require(site->origin.find("://") != std::string::npos, "an origin has a scheme and a host");
    require(site->origin.ends_with(site->shown), "the site shown is the origin's");
    for (const UiLanguage language : {UiLanguage::English, UiLanguage::Persian}) {
        const QuestionWords words =
            questionWords(permissionQuestionFor(*site, PermissionKind::Location), language);
        require(words.sentence.find(shownLink(site->shown, std::string::npos)) != std::string::npos,
                "a question names the asking site");
        require(isValidUtf8(words.sentence), "a question is well-formed UTF-8");
    }
    return 0;
}
