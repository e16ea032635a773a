// A machine too slow to draw 30 frames a second, simulated through the real main loop: the
// timer's ticks land while frames are drawn and now and then while a logic tick runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "audio/sound.h"
#include "base/backbuf.h"
#include "base/loop.h"
#include "scene/chat.h"
#include "scene/cursor.h"
#include "scene/endseq.h"
#include "scene/playerbar.h"
#include "scene/tickframe.h"
#include "tests/support/headless.h"

namespace
{

constexpr unsigned SEED = 4242;

// Simulated time in hundredths of a timer period; the timer fires at every whole period.
constexpr long PERIOD = 100;
constexpr long NAPCOST = 9;     // rest(3): 3 ms of the 33 ms period
constexpr long LOGICCOST = 5;   // a logic tick, 1.7 ms: one in twenty overlaps a timer tick
constexpr long FRAMECOST = 330; // a frame, 110 ms: about 9 frames a second

constexpr int VIDEOTICKS = 3900; // 2:10 at 30 ticks a second
// Two frames' worth of ticks: an early exit leaves some of the backlog to the next pass.
constexpr int MAXBACKLOG = 2 * (FRAMECOST / PERIOD + 1);
constexpr int GIVEUPTICKS = 20000; // a run that has not ended by then never will

long now = 0;            // simulated time
long nexttimer = PERIOD; // when the timer fires next
int delivered = 0;       // timer ticks so far
int logicticks = 0;      // logic ticks run
int frames = 0;          // frames drawn
int earlyframes = 0;     // frames drawn with ticks still pending: the catch-up rule's early exit
int maxbacklog = 0;      // most timer ticks not yet run at any moment
int ticksatframe = 0;    // logic ticks when the last frame was drawn
bool framewithoutlogic = false;
bool clockfellbehind = false; // the video clock differed from the logic ticks run

// What happened at the scene's milestones.
int chatopentick = 0, chatclosetick = 0, chatcloseframes = 0;
int endtick = 0, deliveredatend = 0;
int menuopentick = 0;

void Advance(long cost)
{
    now += cost;
    for (; now >= nexttimer; nexttimer += PERIOD) {
        ticker();
        delivered++;
    }
    maxbacklog = std::max(maxbacklog, delivered - logicticks);
}

bool Quit()
{
    return key[KEY_ESC] || RunIsOver() || delivered > GIVEUPTICKS;
}

void Nap()
{
    Advance(NAPCOST);
}

void NoteMilestones()
{
    if (IMing && !chatopentick) chatopentick = logicticks;
    if (CursorToCloseIM && !chatclosetick) {
        chatclosetick = logicticks;
        chatcloseframes = imtimer;
    }
    if (gameover && !endtick) {
        endtick = logicticks;
        deliveredatend = delivered;
    }
}

void Logic()
{
    const bool videoran = !gameover;
    DoLogic();
    logicticks++;
    Advance(LOGICCOST);
    if (videoran && gamet != logicticks) clockfellbehind = true;
    NoteMilestones();
}

void Frame()
{
    if (ticks.load() > 0) earlyframes++;
    if (logicticks == ticksatframe) framewithoutlogic = true;
    ticksatframe = logicticks;
    DrawEverything();
    frames++;
    if (endtimer == 1) menuopentick = logicticks;
    Advance(FRAMECOST);
}

} // namespace

TEST(SlowMachine, ClockKeepsRealTimeWhileFrameCountedScriptsLagAndTheRunEnds)
{
    StartHeadless();
    init_sound();
    srand(SEED);
    RunMainLoop({Quit, Nap, Logic, Frame});

    // The run ended by itself, the way a fast one does.
    ASSERT_TRUE(RunIsOver()) << "gave up after " << delivered << " timer ticks";
    EXPECT_EQ(endtimer, 30);
    EXPECT_EQ(curmins * 60 + cursecs, 130);
    EXPECT_TRUE(SameBitmap(screen, buffer));

    // The catch-up rule drew early now and then, but never drew twice without logic between.
    EXPECT_GT(earlyframes, 20);
    EXPECT_FALSE(framewithoutlogic);
    EXPECT_LT(frames * 3, logicticks) << "the machine should manage only about 9 frames a second";

    // No tick was lost or made up, the backlog stayed small, and the video clock counted every
    // logic tick: it ended at 2:10 of simulated time, give or take the backlog.
    EXPECT_EQ(logicticks + ticks.load(), delivered);
    EXPECT_LE(maxbacklog, MAXBACKLOG);
    EXPECT_FALSE(clockfellbehind);
    EXPECT_EQ(endtick, VIDEOTICKS);
    EXPECT_GE(deliveredatend, VIDEOTICKS);
    EXPECT_LE(deliveredatend, VIDEOTICKS + MAXBACKLOG);

    // The chat opens on the clock, at 1:25, but its script counts frames: it reaches its close
    // after as many frames as on a fast machine, and well over twice as many ticks.
    EXPECT_EQ(chatopentick, 85 * 30);
    ASSERT_GT(chatclosetick, 0) << "at 9 frames a second the chat still closes before 2:10";
    EXPECT_GT(chatclosetick - chatopentick, 2 * chatcloseframes);
    EXPECT_FALSE(IMing);

    // The start menu stays its 30 frames, which take far longer than 30 ticks.
    ASSERT_GT(menuopentick, 0);
    EXPECT_GT(logicticks - menuopentick, 2 * 30);
}
