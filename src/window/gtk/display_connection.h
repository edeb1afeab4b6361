#pragma once

namespace vimlo {

// Opens GTK's connection to the display. Without one, the program ends through its fatal
// path, where GTK's own gtk_init would print its warning and exit with status 1.
void openDisplayOrFail();

} // namespace vimlo
