// Start-up's loading of the 39 sounds on the real layer, over OpenAL Soft's null output so
// that every sound is decoded and mixed as in the game, and a play of each bank.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "audio/sound.h"
#include "tests/support/files.h"

namespace
{

constexpr int TICKMS = 33;

void BM_InitSound(benchmark::State &state)
{
    for (auto _ : state) {
        init_sound();
        state.PauseTiming();
        release_sound();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InitSound)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// What the logic tick pays when the music changes: the opening is queued there and then. The
// changes are a tick apart, as the game's are at least, so the layer's feeder keeps up.
void BM_PlayMusic(benchmark::State &state)
{
    init_sound();
    int track = 0;
    for (auto _ : state) {
        play_music(track++ % MUSICCOUNT);
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(TICKMS));
        state.ResumeTiming();
    }
    release_sound();
}
BENCHMARK(BM_PlayMusic)->Unit(benchmark::kMicrosecond)->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    char dir[] = "/tmp/qzbenchsoundXXXXXX";
    if (!mkdtemp(dir) || chdir(QZ_RUNDIR) != 0) return 1;
    setenv("ALSOFT_CONF", SoundConfig(dir, "null").c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    remove(SoundConfig(dir, "null").c_str());
    rmdir(dir);
    return 0;
}
