// Whole 2:10 runs, headless: the real main loop, every tick and every frame drawn into memory
// bitmaps, as fast as the machine goes. Each run happens in a child process forked from the
// freshly started desktop, so every run begins from the game's first values.
#include <benchmark/benchmark.h>

#include <allegro.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "base/backbuf.h"
#include "scene/endseq.h"
#include "scene/tickframe.h"
#include "tests/bench/bench_support.h"
#include "tests/scene/scene_support.h"

namespace
{

constexpr unsigned SEED = 12345; // the same ads in every run
constexpr int MAXTICKS = 20000;  // a run that goes on past this never ends: a fault

enum class Player {
    Away,      // nobody touches the keys: the title card until the end
    SpaceHeld, // Space held all along: play starts, crashes, restarts as soon as it may
};

enum class Drawing {
    Frames,    // one frame after every tick, as on a machine that keeps up
    LogicOnly, // no frames: what the ticks alone cost
};

// What a child tells its parent.
struct RunResult {
    double seconds = 0;
    long ticks = 0;
    long frames = 0;
    bool ended = false; // the start menu was shown its 30 frames (without frames: it opened)
};

bool failed = false; // a run did not end: the program's exit code says so

// Without frames the start menu never counts up; the run ends where the menu opens.
long TicksUntilTheMenu()
{
    long ticks = 0;
    while ((!gameover || MovingMouseToStartButton) && ticks < MAXTICKS) {
        DoLogic();
        ticks++;
    }
    return ticks;
}

// Copying every row out and back makes the bitmaps' pages the child's own before the clock
// starts: in the game they are resident from start-up; copy-on-write faults are the fork's cost.
void OwnTheBitmaps()
{
    std::vector<unsigned char> row;
    for (BITMAP *b : {buffer, gamebmp, screen}) {
        const size_t bytes = static_cast<size_t>(b->w) * sizeof(uint32_t);
        row.resize(bytes);
        for (int y = 0; y < b->h; y++) {
            std::memcpy(row.data(), b->line[y], bytes);
            std::memcpy(b->line[y], row.data(), bytes);
        }
    }
}

RunResult RunInChild(Player player, Drawing drawing)
{
    RunResult r;
    OwnTheBitmaps();
    srand(SEED);
    if (player == Player::SpaceHeld) key[KEY_SPACE] = 1;
    const double start = Seconds();
    if (drawing == Drawing::Frames) {
        r.ticks = RunWholeLoop(1, MAXTICKS);
        r.frames = runframes;
        r.ended = RunIsOver();
    } else {
        r.ticks = TicksUntilTheMenu();
        r.ended = gameover && !MovingMouseToStartButton;
    }
    r.seconds = Seconds() - start;
    return r;
}

// Forks, lets the child run, and reads its result; a child that fails ends the benchmark.
bool WholeRun(Player player, Drawing drawing, RunResult *result)
{
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const RunResult r = RunInChild(player, drawing);
        const bool sent = write(fds[1], &r, sizeof r) == (ssize_t)sizeof r;
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    const bool got = pid > 0 && read(fds[0], result, sizeof *result) == (ssize_t)sizeof *result;
    close(fds[0]);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_WholeRun(benchmark::State &state, Player player, Drawing drawing)
{
    RunResult total;
    for (auto _ : state) {
        RunResult r;
        const bool ran = WholeRun(player, drawing, &r);
        if (!ran || !r.ended) {
            failed = true;
            state.SkipWithError(ran ? "the run never ended" : "the run's child process failed");
            break;
        }
        state.SetIterationTime(r.seconds);
        total.seconds += r.seconds;
        total.ticks += r.ticks;
        total.frames += r.frames;
    }
    if (total.ticks == 0) return;
    const double runs = static_cast<double>(state.iterations());
    state.counters["ticks"] = total.ticks / runs;
    state.counters["frames"] = total.frames / runs;
    state.counters["us_per_tick"] = total.seconds / total.ticks * 1e6;
}
BENCHMARK_CAPTURE(BM_WholeRun, away, Player::Away, Drawing::Frames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeRun, space_held, Player::SpaceHeld, Drawing::Frames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeRun, away_logic_only, Player::Away, Drawing::LogicOnly)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeRun, space_held_logic_only, Player::SpaceHeld, Drawing::LogicOnly)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    StartBenchScene();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
