// Driving the desktop scene in tests: ticks, frames and whole runs without real time.
#include "tests/scene/scene_support.h"

#include <gtest/gtest.h>
#include <vector>

#include "audio/sound.h"
#include "scene/chat.h"
#include "scene/clock.h"
#include "scene/cursor.h"
#include "scene/endseq.h"
#include "scene/frame.h"
#include "shell/assets.h"
#include "shell/layout.h"
#include "shell/loop.h"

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

void TicksOnly(int n)
{
    for (int i = 0; i < n; i++)
        DoLogic();
}

void RunToClock(int mins, int secs)
{
    const int target = (mins * 60 + secs) * updates_per_second;
    while (gamet < target && !gameover)
        DoLogic();
}

int runchattick, runendtick, runendx, runendy, runframes;
bool runendchattravel;

namespace
{

std::vector<int> bursts{1}; // timer ticks that arrive during successive naps, repeated
size_t napcount = 0;        // naps so far
int logicticks = 0;         // logic ticks run by RunWholeLoop
int tickcap = 0;            // RunWholeLoop gives up here

bool Quit()
{
    return QuitRequested() || logicticks >= tickcap;
}
void Nap()
{
    ticks.fetch_add(bursts[napcount++ % bursts.size()]);
}
void Logic()
{
    logicticks++;
    DoLogic();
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
