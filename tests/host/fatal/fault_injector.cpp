// Preloaded into the program by the fatal-path tests: when VIMLO_FAULT names a fault, the
// program's call to gtk_init_check, early in its run and after its start-up thread, fails in
// that way instead of opening the display. Without VIMLO_FAULT it is GTK's own call.
#include <dlfcn.h>
#include <gtk/gtk.h>

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace {

// More than any allocator can give: operator new fails at once, whatever the overcommit.
void allocateTooMuch() {
    volatile std::size_t size = std::numeric_limits<std::ptrdiff_t>::max();
    ::operator delete(::operator new(size));
}

} // namespace

extern "C" gboolean gtk_init_check(int* argc, char*** argv) {
    const char* fault = std::getenv("VIMLO_FAULT");
    const std::string_view name = fault ? fault : "";
    if (name == "allocation") {
        allocateTooMuch();
    } else if (name == "exception") {
        throw std::runtime_error("injected fault");
    } else if (name == "exception-on-thread") {
        std::thread([] { throw std::logic_error("injected fault on a thread"); }).join();
    } else if (name == "unknown-exception") {
        throw 42;
    }
    using Function = gboolean (*)(int*, char***);
    static const auto real = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "gtk_init_check"));
    return real(argc, argv);
}
