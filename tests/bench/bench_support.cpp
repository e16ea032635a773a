// What the benchmarks share: the headless desktop started once, and a monotonic clock.
#include "tests/bench/bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "base/assets.h"
#include "base/backbuf.h"
#include "tests/scene/scene_support.h"

void StartBenchScene()
{
    StartScene();
    // StartScene reports through the test framework; outside a test only its results show.
    if (!buffer || !gamebmp || !screen || !bg) {
        std::fprintf(stderr, "bench: cannot start the headless desktop from %s\n", QZ_RUNDIR);
        std::exit(EXIT_FAILURE);
    }
}

double Seconds()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}
