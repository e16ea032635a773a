// Whole runs of the desktop, start to finish, through the real loop without real time.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/backbuf.h"
#include "base/loop.h"
#include "program/startup.h"
#include "scene/chat.h"
#include "scene/cursor.h"
#include "scene/endseq.h"
#include "scene/playerbar.h"
#include "tests/scene/scene_support.h"

namespace
{

constexpr unsigned SEED = 12345;

// Ticks the start-button travel takes from (x, y), the arrival tick included.
int TravelTicks(int x, int y)
{
    int ticks = 1;
    for (; std::abs(x - 29) > 4 || std::abs(y - 753) > 4; ticks++) {
        if (std::abs(x - 29) > 4) x += x < 29 ? 5 : -5;
        if (std::abs(y - 753) > 4) y += y < 753 ? 5 : -5;
    }
    return ticks;
}

void ExpectEndedAtTheStartButton()
{
    EXPECT_TRUE(RunIsOver());
    EXPECT_EQ(endtimer, 30);
    EXPECT_EQ(gamet, 3900);
    EXPECT_EQ(curmins * 60 + cursecs, 130);
    EXPECT_LE(std::abs(cursorx - 29), 4);
    EXPECT_LE(std::abs(cursory - 753), 4);
    EXPECT_TRUE(SameBitmap(screen, buffer));
}

// The desktop as the program starts it: banks loaded, intro music and first clip playing.
void StartProgram()
{
    StartScene();
    ShowDesktop();
    srand(SEED);
}

int RoundUpTo(int n, int step)
{
    return (n + step - 1) / step * step;
}

} // namespace

TEST(WholeRun, OneFramePerTick)
{
    StartProgram();
    const int ticks = RunWholeLoop(1);
    ExpectEndedAtTheStartButton();
    EXPECT_EQ(runchattick, 85 * 30);
    EXPECT_EQ(runendtick, 3900);
    EXPECT_FALSE(IMing);
    // The travel's arrival tick opens the menu; its frame is menu frame 1, and the loop stops
    // after menu frame 30.
    EXPECT_EQ(ticks, 3900 + TravelTicks(runendx, runendy) + 29);
    EXPECT_EQ(runframes, ticks);
}

TEST(WholeRun, OneFramePerFiveTicks)
{
    // The chat counts frames, so at six frames a second its close travel would only begin
    // after the video ended; the cursor goes to the start button all the same.
    StartProgram();
    const int ticks = RunWholeLoop(5);
    ExpectEndedAtTheStartButton();
    EXPECT_EQ(runchattick, 85 * 30);
    EXPECT_TRUE(IMing) << "the chat stays open beside the menu";
    // The menu opens in the pass of the travel's arrival tick; 29 more passes of five follow.
    EXPECT_EQ(ticks, RoundUpTo(3900 + TravelTicks(runendx, runendy), 5) + 29 * 5);
    EXPECT_EQ(runframes * 5, ticks);
}

TEST(WholeRun, SlowDrawingThatStillClosesTheChatBeforeTheEnd)
{
    StartProgram();
    RunWholeLoop(4);
    ExpectEndedAtTheStartButton();
    EXPECT_FALSE(IMing);
}

// About six frames a second: the chat's close travel has begun, but the cursor is still on
// its way when the video ends. The start button wins; the chat stays open by the menu.
TEST(WholeRun, ChatCloseTravelUnderWayAtTheEndGivesWayToTheStartButton)
{
    StartProgram();
    const int ticks = RunWholeLoop({5, 5, 5, 5, 4});
    EXPECT_TRUE(runendchattravel) << "the travel to the chat's close box was under way";
    ExpectEndedAtTheStartButton();
    EXPECT_TRUE(IMing);
    EXPECT_GT(ticks, 3900 + TravelTicks(runendx, runendy));
}

// Esc held, or tapped between two looks at the keys, ends the run before its first tick.
TEST(WholeRun, EscEndsTheRunAtOnce)
{
    StartScene();
    for (bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "tapped");
        WatchEsc(KEY_SPACE);
        EXPECT_EQ(RunWholeLoop(1, 100), 100) << "another key ends nothing";
        if (held)
            key[KEY_ESC] = 1;
        else
            WatchEsc(KEY_ESC);
        EXPECT_EQ(RunWholeLoop(1), 0);
        key[KEY_ESC] = 0;
    }
}
