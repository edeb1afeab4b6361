#pragma once

#include <gtk/gtk.h>

#include <string>

#include "conveniences/ui_texts.h"

namespace vimlo {

// The buttons of the program's own bars, each with a name a screen reader says in the
// user's language.

// A button with a label and its mnemonic (`label` is one of the label texts); its name is
// the label's words.
GtkWidget* labelButton(UiText label, UiLanguage language);

// A button that shows only an icon: what it does is its name and its tooltip.
GtkWidget* iconButton(const char* icon, UiText does, UiLanguage language);

// Names a widget for screen readers; a name it already has is left as it is, without
// telling them again.
void setAccessibleName(GtkWidget* widget, const std::string& name);

} // namespace vimlo
