// Whole runs of the desktop, start to finish, through the real loop without real time.
#include <gtest/gtest.h>

#include <cstdlib>

#include "scene/chat.h"
#include "scene/clock.h"
#include "scene/cursor.h"
#include "scene/endseq.h"
#include "shell/backbuf.h"
#include "tests/scene/scene_support.h"

namespace {

constexpr unsigned SEED = 12345;

// Ticks the start-button travel takes from (x, y), the arrival tick included.
int TravelTicks(int x, int y)
{
    int ticks = 1;
    for (; std::abs(x - 29) > 4 || std::abs(y - 753) > 4; ticks++) {
        if (std::abs(x - 29) > 4)
            x += x < 29 ? 5 : -5;
        if (std::abs(y - 753) > 4)
            y += y < 753 ? 5 : -5;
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

} // namespace

TEST(WholeRun, OneFramePerTick)
{
    StartScene();
    srand(SEED);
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
    StartScene();
    srand(SEED);
    const int ticks = RunWholeLoop(5);
    ExpectEndedAtTheStartButton();
    EXPECT_EQ(runchattick, 85 * 30);
    EXPECT_TRUE(IMing) << "the chat stays open beside the menu";
    EXPECT_LE(ticks, 3900 + TravelTicks(runendx, runendy) + 30 * 5);
    EXPECT_EQ(runframes * 5, ticks);
}

TEST(WholeRun, SlowDrawingThatStillClosesTheChatBeforeTheEnd)
{
    StartScene();
    srand(SEED);
    RunWholeLoop(4);
    ExpectEndedAtTheStartButton();
    EXPECT_FALSE(IMing);
}

TEST(WholeRun, EscEndsTheRunAtOnce)
{
    StartScene();
    key[KEY_ESC] = 1;
    EXPECT_EQ(RunWholeLoop(1), 0);
    key[KEY_ESC] = 0;
}
