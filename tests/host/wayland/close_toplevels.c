/* A weston module for the tests: on SIGUSR2 the compositor asks every desktop window to
 * close, as a user closing the window does. A headless weston has no input, so the tests
 * cannot press a close button or key. Each window's application id goes to the log first,
 * since no client of a headless weston can ask for it. */
#include <signal.h>

#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>

static int close_toplevels(int signal_number, void* data) {
    struct weston_compositor* compositor = data;
    struct weston_view* view;
    (void)signal_number;
    wl_list_for_each(view, &compositor->view_list, link) {
        if (weston_surface_is_desktop_surface(view->surface)) {
            struct weston_desktop_surface* surface =
                weston_surface_get_desktop_surface(view->surface);
            const char* app_id = weston_desktop_surface_get_app_id(surface);
            weston_log("closing the window of application id \"%s\"\n", app_id ? app_id : "");
            weston_desktop_surface_close(surface);
        }
    }
    return 0;
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]) {
    struct wl_event_loop* loop = wl_display_get_event_loop(compositor->wl_display);
    (void)argc;
    (void)argv;
    return wl_event_loop_add_signal(loop, SIGUSR2, close_toplevels, compositor) ? 0 : -1;
}
