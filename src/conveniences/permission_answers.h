#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "conveniences/ui_texts.h"

namespace vimlo {

// The user's answers to permission prompts for one web view, per origin and kind, held
// for the run and never stored.
class PermissionAnswers {
  public:
    // The answer already given for this origin and kind, if any. The names of cameras and
    // microphones follow an allowed camera or microphone of the same origin, as browsers
    // show them once capture is allowed.
    std::optional<bool> answerFor(const std::string& origin, PermissionKind kind) const;
    void remember(const std::string& origin, PermissionKind kind, bool allowed);

  private:
    std::map<std::pair<std::string, PermissionKind>, bool> answers_;
};

// Who asks, from the address of the document that asks: its security origin.
struct AskingSite {
    // Scheme, host and a port other than the default ("https://service.example"): what
    // answers are kept by.
    std::string origin;
    // What the question names: host and a port other than the default for web addresses
    // ("service.example", "127.0.0.1:8443"), the origin for other schemes
    // ("casement://localhost").
    std::string shown;
};
// A blob: document asks as the origin inside its address. A document without an origin
// of its own (data:, about:, a file, anything without a host) gets nullopt: it is refused
// without asking, since no question could name who asks.
std::optional<AskingSite> askingSite(const std::string& documentAddress);

} // namespace vimlo
