#include "content/content_store.h"
#include "main/linux/linux_backend.h"
#include "platform/fatal_handlers.h"
#include "services/built_in_services.h"
#include "shell/startup.h"

int main() {
    vimlo::installFatalHandlers();
    vimlo::LinuxBackend backend;
    return vimlo::runHost(backend, vimlo::compiledContent(), vimlo::builtInServices);
}
