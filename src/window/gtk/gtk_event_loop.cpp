#include "window/gtk/gtk_event_loop.h"

#include <gtk/gtk.h>

#include <memory>

#include "window/gtk/display_connection.h"

namespace vimlo {
namespace {

gboolean runPosted(gpointer data) {
    std::unique_ptr<std::function<void()>> task(static_cast<std::function<void()>*>(data));
    (*task)();
    return G_SOURCE_REMOVE;
}

} // namespace

GtkEventLoop::GtkEventLoop() {
    openDisplayOrFail();
}

void GtkEventLoop::post(std::function<void()> task) {
    // g_idle_add is safe from any thread and wakes the main context.
    g_idle_add_full(G_PRIORITY_DEFAULT, runPosted, new std::function<void()>(std::move(task)),
                    nullptr);
}

int GtkEventLoop::run(std::function<void()> ready) {
    post(std::move(ready));
    gtk_main();
    return exitCode_;
}

void GtkEventLoop::postAfter(std::chrono::milliseconds delay, std::function<void()> task) {
    g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), runPosted,
                       new std::function<void()>(std::move(task)), nullptr);
}

void GtkEventLoop::quit(int exitCode) {
    exitCode_ = exitCode;
    gtk_main_quit();
}

} // namespace vimlo
