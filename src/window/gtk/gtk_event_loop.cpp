#include "window/gtk/gtk_event_loop.h"

#include <gtk/gtk.h>

#include "platform/posix/user_data_callback.h"
#include "window/gtk/display_connection.h"

namespace vimlo {
namespace {

// A main-loop source that runs `task` once; the source lets go of it when removed.
UserDataCallback<gboolean()> runOnce(std::function<void()> task) {
    return keptUntilDestroyed<gboolean()>([task = std::move(task)] {
        task();
        return gboolean(G_SOURCE_REMOVE);
    });
}

} // namespace

GtkEventLoop::GtkEventLoop() {
    openDisplayOrFail();
}

void GtkEventLoop::post(std::function<void()> task) {
    // g_idle_add is safe from any thread and wakes the main context.
    const auto idle = runOnce(std::move(task));
    g_idle_add_full(G_PRIORITY_DEFAULT, idle.function, idle.data, idle.destroy);
}

int GtkEventLoop::run(std::function<void()> ready) {
    post(std::move(ready));
    gtk_main();
    return exitCode_;
}

void GtkEventLoop::postAfter(std::chrono::milliseconds delay, std::function<void()> task) {
    const auto timeout = runOnce(std::move(task));
    g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), timeout.function,
                       timeout.data, timeout.destroy);
}

void GtkEventLoop::quit(int exitCode) {
    exitCode_ = exitCode;
    gtk_main_quit();
}

} // namespace vimlo
