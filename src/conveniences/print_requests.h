#pragma once

namespace vimlo {

// Whether a request to print opens the print dialog. The user's own requests (Ctrl+P, or
// the page's print button right after a click) always do while no dialog is open. A page's
// script asking by itself is ignored while a dialog is open, and for the rest of the
// document's life once the user has dismissed its dialog a few times in a row: a page that
// asks again after every dismissal cannot keep the user in front of the dialog.
class PrintRequests {
  public:
    static constexpr unsigned dismissalsBeforeIgnoring = 3;

    // A request from the page; `byTheUser` when the user just clicked or typed in it.
    bool pageAsks(bool byTheUser);
    // A request from the program's own key or menu.
    bool userAsks();
    void dialogClosed(bool printed);
    // A new document: it starts with the user's patience whole.
    void documentChanged();

  private:
    bool open_ = false;
    unsigned dismissedInARow_ = 0;
};

} // namespace vimlo
