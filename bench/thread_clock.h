#pragma once

#include <ctime>

namespace rurevuru::bench {

// Processor seconds this thread has used: a turn's cost that holds up on a busy machine.
inline double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace rurevuru::bench
