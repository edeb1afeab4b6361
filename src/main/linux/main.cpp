/*
 * Installs the fatal handlers before anything else, then returns runHost's result as the exit
 * code.
 */
#include "content/content_store.h"
#include "main/linux/linux_system.h"
#include "platform/fatal_handlers.h"
#include "services/built_in_services.h"
#include "shell/startup.h"

int main() {
    vimlo::installFatalHandlers();
    vimlo::LinuxSystem system;
    return vimlo::runHost(system, vimlo::compiledContent(), vimlo::builtInServices);
}
