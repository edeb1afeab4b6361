#pragma once

#include <gtk/gtk.h>

#include "conveniences/ui_texts.h"

namespace vimlo {

// Lays out a bar and everything in it in the direction its language is written. GTK
// takes the direction from the C library's locale, which may lack the user's language;
// the bars follow the language of their texts instead.
void applyTextDirection(GtkWidget* widget, UiLanguage language);

} // namespace vimlo
