// Driving the desktop scene in tests: ticks, frames and whole runs without real time.
#pragma once

#include <cstdint>
#include <functional>

#include <allegro.h>
#include <string>
#include <vector>

#include "tests/support/headless.h"

// The headless desktop with the sound banks loaded into the recording layer.
void StartScene();

// n logic ticks, each followed by a frame.
void TicksWithFrames(int n);

// n logic ticks and no frame.
void TicksOnly(int n);

// Logic ticks without frames until the clock reads m:ss at a video second.
void RunToClock(int mins, int secs);

// What RunWholeLoop saw: the logic tick in which the chat opened and the one in which the
// video ended, the cursor then, whether it was on its way to the chat's close box then, and
// the frames drawn.
extern int runchattick, runendtick, runendx, runendy, runframes;
extern bool runendchattravel;

// The main loop run to its end by itself, `ticksperframe` timer ticks arriving at once while it
// naps. Returns the number of logic ticks it ran. Gives up after `maxticks`.
int RunWholeLoop(int ticksperframe, int maxticks = 20000);

// The same with the ticks per nap taken in turn from `ticksperframe`, for uneven frame rates.
int RunWholeLoop(const std::vector<int> &ticksperframe, int maxticks = 20000);

// A checksum of the whole back buffer as the last frame left it. Called once a frame by the
// whole-run tests, which compare runs frame by frame.
uint64_t BackBufferChecksum();

// The same run made twice from one start: `run(true)` in a forked child, `run(false)` here, each
// giving one checksum per frame. Returns this process's sums and puts the child's in `child`
// (empty when the child failed). Called by the whole-run tests that set a run whose still
// layers skip their paint beside one where every layer paints.
std::vector<uint64_t> RunInTwoProcesses(const std::function<std::vector<uint64_t>(bool)> &run,
                                        std::vector<uint64_t> *child);

// A copy of the desktop background, for building expected pictures.
Picture CopyOfBackground();

// Where the clock text goes, drawn the way the bar draws it, over `onto`.
void DrawClockText(BITMAP *onto, const char *text);
