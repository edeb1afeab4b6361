#pragma once

namespace vimlo {

// How many of its own dialogs (alert, confirm, prompt) a document may show: as in browsers,
// from its second dialog on the user is offered to stop them, and once stopped, the
// document's further dialogs are answered at once, as dismissed, without being shown. A new
// document starts afresh.
class PageDialogLimit {
  public:
    struct Decision {
        bool show;
        bool offerToStop; // the dialog carries "Don't let this page show more dialogs"
    };

    // The document asks for a dialog.
    Decision asked();
    // The user chose to stop the document's dialogs.
    void stopped();
    void documentChanged();

  private:
    int shown_ = 0;
    bool stopped_ = false;
};

} // namespace vimlo
