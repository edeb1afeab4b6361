#pragma once

#include <cstdio>
#include <cstdlib>

namespace vimlo {

// A broken invariant is a finding like a crash: name it, and abort so that libFuzzer keeps
// the input that broke it.
inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace vimlo
