/*
 * Counts shown dialogs per document; without documentChanged(), a stop would carry over to the
 * next document.
 */
#include "conveniences/page_dialog_limit.h"

namespace vimlo {

PageDialogLimit::Decision PageDialogLimit::asked() {
    if (stopped_) {
        return {false, false};
    }
    ++shown_;
    return {true, shown_ > 1};
}

void PageDialogLimit::stopped() {
    stopped_ = true;
}

void PageDialogLimit::documentChanged() {
    shown_ = 0;
    stopped_ = false;
}

} // namespace vimlo
