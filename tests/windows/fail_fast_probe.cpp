// Calls failFast with the message given as the one argument. Buffered output, an exit
// handler and a static object's destructor would each print a line if anything ran after
// the message.
#include <cstdio>
#include <cstdlib>

#include "platform/fail_fast.h"

namespace {

struct PrintsWhenDestroyed {
    ~PrintsWhenDestroyed() { std::fputs("destructor ran\n", stderr); }
};
PrintsWhenDestroyed staticObject;

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    std::atexit([] { std::fputs("exit handler ran\n", stderr); });
    std::fputs("buffered output was flushed\n", stdout);
    vimlo::failFast(argv[1]);
}
