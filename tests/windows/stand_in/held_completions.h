#pragma once

#include <windows.h>

#include <string>

#include "com_object.h"

namespace vimlo::stand_in {

// A runtime under load answers late, or never: the scenario can withhold the next completion
// of one kind of wait (environment, controller or scripts). A withheld controller completion
// fails with E_ABORT once its parent window goes away, as the runtime's does; the others
// never come. UI thread only.
bool holdNext(const std::string& kind);
// True once after holdNext(kind): this completion is to be withheld.
bool takeHold(const std::string& kind);
void keepForever(const std::string& kind, const HostObject& completion);
void abortWhenParentGoes(HWND parent, const HostObject& completion);

} // namespace vimlo::stand_in
