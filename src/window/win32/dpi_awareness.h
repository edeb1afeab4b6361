#pragma once

namespace vimlo {

// Declares the process per-monitor DPI aware with the best form the system offers; a
// refusal of one form is harmless and the next is tried. Done once per process, before the
// first window; later calls do nothing.
void declarePerMonitorDpiAwareness();

} // namespace vimlo
