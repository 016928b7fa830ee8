#pragma once

#include <cstdlib>

// A property every input must keep: a broken one aborts, which libFuzzer reports with the
// input that broke it.
inline void check(bool ok)
{
    if (!ok)
        std::abort();
}
