// A link the page chose: only a scheme fit for another program goes to one, and its
// question names the scheme and shows the link within its length, hiding nothing.
#include "conveniences/link_targets.h"
#include "conveniences/questions.h"
#include "fuzz_input.h"
#include "fuzz_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vimlo;
    const std::string_view link = asText(data, size);
    requireShownSafely(shownLink(link, questionLinkLength), questionLinkLength, false);
    const std::optional<std::string> scheme = otherProgramScheme(link);
    if (!scheme) {
        return 0;
    }
    for (const std::string_view kept :
         {"http", "https", "file", "javascript", "data", "casement", "ipc", "blob", "about"}) {
        require(*scheme != kept, "the engine's and the program's own schemes stay");
    }
    for (const char c : *scheme) {
        require(!(c >= 'A' && c <= 'Z'), "a scheme is lower-cased");
    }
    const AskingSite site{"https://service.example", "service.example"};
    const Question question = otherProgramQuestion(site, *scheme, "Program", std::string(link));
    require(question.key == site.origin + " " + *scheme, "an answer holds for site and scheme");
    const QuestionWords words = questionWords(question, UiLanguage::English);
    // A scheme too long for the question is shortened in its middle as a link is.
    require(scheme->size() >= questionLinkLength ||
                words.sentence.find(*scheme + ":") != std::string::npos,
            "a link question names the scheme");
    requireShownSafely(words.link, questionLinkLength, false);
    return 0;
}
