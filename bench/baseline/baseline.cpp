// The engine floor: a minimal WebKitGTK 4.1 program that shows one page from a custom
// scheme and nothing else. The benchmarks run it side by side with the host, so every
// figure of the host is a ratio against this.
//     vimlo-baseline PAGE CERTIFICATE HOST
// PAGE is the answer to every address of casement://localhost. CERTIFICATE is trusted for
// HOST, as in the host's test builds, so the page reaches the loopback service. The web
// process sandbox is on, as in the host: the floor is the engine as the host runs it.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

std::string page;

void answer(WebKitURISchemeRequest* request, gpointer) {
    GInputStream* stream =
        g_memory_input_stream_new_from_data(page.data(), static_cast<gssize>(page.size()), nullptr);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(page.size()));
    webkit_uri_scheme_response_set_content_type(response, "text/html");
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: vimlo-baseline PAGE CERTIFICATE HOST\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    page.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    GError* error = nullptr;
    GTlsCertificate* certificate = g_tls_certificate_new_from_file(argv[2], &error);
    if (!file || page.empty() || !certificate) {
        std::cerr << "vimlo-baseline: cannot read the page or the certificate\n";
        return 2;
    }

    gtk_init(&argc, &argv);
    WebKitWebContext* context = webkit_web_context_get_default();
    webkit_web_context_set_sandbox_enabled(context, TRUE);
    webkit_web_context_allow_tls_certificate_for_host(context, certificate, argv[3]);
    g_object_unref(certificate);
    webkit_web_context_register_uri_scheme(context, "casement", answer, nullptr, nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(
        webkit_web_context_get_security_manager(context), "casement");

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Zorvel Vimlo");
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 820);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    GtkWidget* view = webkit_web_view_new_with_context(context);
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_widget_show_all(window);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "casement://localhost/");
    gtk_main();
    return 0;
}
