/*
 * Runs a function on a new thread with a chosen stack size and waits for it to end.
 */
#include "platform/thread_with_stack.h"

#include <pthread.h>

#include <cstring>

namespace vimlo {
namespace {

void* runWork(void* work) {
    (*static_cast<const std::function<void()>*>(work))();
    return nullptr;
}

} // namespace

Result<void> runOnThreadWithStack(std::size_t stackBytes, const char* name,
                                  const std::function<void()>& work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int error = pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_t thread{};
    if (error == 0) {
        // Passes the caller's function by address, uncopied; the join below keeps it alive long
        // enough.
        error = pthread_create(&thread, &attributes, runWork,
                               const_cast<std::function<void()>*>(&work));
    }
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        // The pthread calls return their error number instead of setting errno.
        return Failure{std::strerror(error)};
    }
    // The result is ignored: a name Linux rejects, over 15 characters, does not stop the work.
    pthread_setname_np(thread, name);
    pthread_join(thread, nullptr);
    return succeeded();
}

} // namespace vimlo
