// Driving the desktop scene in tests: ticks, frames and whole runs without real time.
#include "tests/scene/scene_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "audio/sound.h"
#include "base/assets.h"
#include "base/backbuf.h"
#include "base/layout.h"
#include "base/loop.h"
#include "scene/chat.h"
#include "scene/cursor.h"
#include "scene/endseq.h"
#include "scene/playerbar.h"
#include "scene/tickframe.h"

void StartScene()
{
    StartHeadless();
    init_sound();
}

void TicksWithFrames(int n)
{
    for (int i = 0; i < n; i++) {
        DoLogic();
        DrawEverything();
    }
}

// Runs logic only, so the back buffer keeps whatever the last frame drew; tests then compare it
// after choosing when to draw.
void TicksOnly(int n)
{
    for (int i = 0; i < n; i++)
        DoLogic();
}

void RunToClock(int mins, int secs)
{
    // The target counts logic ticks; at 30 a second, 2:10 gives 130 * 30 = 3900. The loop also
    // stops once the video ends, so a clock past the end is never reached.
    const int target = (mins * 60 + secs) * updates_per_second;
    while (gamet < target && !gameover)
        DoLogic();
}

int runchattick, runendtick, runendx, runendy, runframes;
bool runendchattravel;

namespace
{

// Nap takes these in turn and starts over at the end; {5, 5, 5, 5, 4} gives 5, 5, 5, 5, 4, 5, and
// so on.
std::vector<int> bursts{1}; // timer ticks that arrive during successive naps, repeated
size_t napcount = 0;        // naps so far
int logicticks = 0;         // logic ticks run by RunWholeLoop
int tickcap = 0;            // RunWholeLoop gives up here

bool Quit()
{
    // The cap keeps a run that never ends from hanging the test.
    return QuitRequested() || RunIsOver() || logicticks >= tickcap;
}
void Nap()
{
    // Raising the timer count here stands for the ticks that arrive while the loop sleeps.
    ticks.fetch_add(bursts[napcount++ % bursts.size()]);
}
void Logic()
{
    logicticks++;
    DoLogic();
    // Zero means "not seen yet". logicticks is at least 1 here, so each value is recorded only at
    // the first tick where it happens.
    if (IMing && !runchattick) runchattick = logicticks;
    if (gameover && !runendtick) {
        runendtick = logicticks;
        runendx = cursorx;
        runendy = cursory;
        runendchattravel = CursorToCloseIM;
    }
}
void Frame()
{
    runframes++;
    DrawEverything();
}

} // namespace

int RunWholeLoop(int ticksperframe, int maxticks)
{
    return RunWholeLoop(std::vector<int>{ticksperframe}, maxticks);
}

int RunWholeLoop(const std::vector<int> &ticksperframe, int maxticks)
{
    // These globals outlive a test, so each run resets them before the loop starts.
    bursts = ticksperframe;
    napcount = 0;
    tickcap = maxticks;
    logicticks = 0;
    runchattick = runendtick = runframes = 0;
    runendchattravel = false;
    RunMainLoop({Quit, Nap, Logic, Frame});
    return logicticks;
}

Picture CopyOfBackground()
{
    Picture b = Own(create_bitmap(screenwidth, screenheight));
    blit(bg, b.get(), 0, 0, 0, 0, screenwidth, screenheight);
    return b;
}

void DrawClockText(BITMAP *onto, const char *text)
{
    textprintf_ex(onto, font, timetextx, timetexty, makecol(0, 0, 0), -1, "%s", text);
}

uint64_t BackBufferChecksum()
{
    // Each 32-bit pixel is xored in and then multiplied, so the sum depends on where each colour
    // is. It assumes a 32-bit back buffer.
    uint64_t sum = 0;
    for (int y = 0; y < screenheight; y++) {
        const auto *row = reinterpret_cast<const uint32_t *>(buffer->line[y]);
        for (int x = 0; x < screenwidth; x++)
            sum = (sum ^ row[x]) * 0x100000001b3ULL;
    }
    return sum;
}

std::vector<uint64_t> RunInTwoProcesses(const std::function<std::vector<uint64_t>(bool)> &run,
                                        std::vector<uint64_t> *child)
{
    child->clear();
    int pipefd[2];
    if (pipe(pipefd) != 0) return run(false);
    // After the fork both processes hold the same scene state, so both runs start from one point.
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipefd[0]);
        const std::vector<uint64_t> sums = run(true);
        FILE *out = fdopen(pipefd[1], "wb");
        const bool ok = out &&
                        fwrite(sums.data(), sizeof sums[0], sums.size(), out) == sums.size() &&
                        fclose(out) == 0;
        // _exit skips the exit handlers and static destructors that the child inherited.
        _exit(ok ? 0 : 1);
    }
    close(pipefd[1]);
    const std::vector<uint64_t> sums = run(false);

    // The child's sums, read to the end of the pipe.
    std::vector<uint64_t> got;
    if (FILE *in = fdopen(pipefd[0], "rb")) {
        for (uint64_t sum; fread(&sum, sizeof sum, 1, in) == 1;)
            got.push_back(sum);
        fclose(in);
    }
    int status = 0;
    // The child's sums count only after a clean exit with status 0. A failed fork leaves `child`
    // empty.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        *child = got;
    return sums;
}
