// Shows the missing-runtime dialog. A watcher thread finds it and describes it; after the
// dialog is dismissed the probe prints whether it was shown and exits.
#include <string>
#include <thread>

#include "dialog_watch.h"
#include "webview/webview2/missing_runtime_dialog.h"

int main() {
    std::thread watcher(describeErrorDialog);
    const bool shown = vimlo::showMissingRuntimeDialog();
    watcher.join();
    say((std::string("dialog-result ") + (shown ? "shown" : "not-shown")).c_str());
    return 0;
}
