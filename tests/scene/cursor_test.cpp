// The automatic cursor's travel rule and its erasing.
#include <gtest/gtest.h>

#include "base/assets.h"
#include "base/backbuf.h"
#include "base/layout.h"
#include "scene/cursor.h"
#include "scene/tickframe.h"
#include "tests/scene/scene_support.h"

namespace
{

// Counts for one trip made by TravelTo.
struct Travel {
    int steps = 0;       // ticks that moved the cursor
    int arrivaltick = 0; // the tick that reported arrival
};

// Calls the step once per tick, up to limit. The tick that reports arrival must not move the
// cursor. If arrival never comes, arrivaltick stays 0 and steps equals limit.
Travel TravelTo(int tx, int ty, int limit = 1000)
{
    Travel t;
    for (int tick = 1; tick <= limit; tick++) {
        const int ox = cursorx, oy = cursory;
        if (StepCursorToward(tx, ty, false)) {
            EXPECT_EQ(cursorx, ox);
            EXPECT_EQ(cursory, oy);
            t.arrivaltick = tick;
            return t;
        }
        t.steps++;
    }
    return t;
}

} // namespace

// From (140, 500) to (500, 300): 40 diagonal steps of 5 px use up the 200 px on y and reach (340,
// 300). Then 32 steps on x cover the remaining 160 px, and the 73rd call reports arrival.
TEST(Cursor, DiagonalThenStraight)
{
    StartScene();
    EXPECT_EQ(cursorx, 140);
    EXPECT_EQ(cursory, 500);
    for (int i = 1; i <= 40; i++) {
        EXPECT_FALSE(StepCursorToward(500, 300, false));
        ASSERT_EQ(cursorx, 140 + 5 * i);
        ASSERT_EQ(cursory, 500 - 5 * i);
    }
    for (int i = 1; i <= 32; i++) {
        EXPECT_FALSE(StepCursorToward(500, 300, false));
        ASSERT_EQ(cursorx, 340 + 5 * i);
        ASSERT_EQ(cursory, 300);
    }
    EXPECT_TRUE(StepCursorToward(500, 300, false));
    EXPECT_EQ(cursorx, 500);
}

TEST(Cursor, StopsShortOnTheSideItCameFrom)
{
    StartScene();
    // steps counts the ticks that moved the cursor, and endx, endy give where it rests. In the
    // last case, one step reaches (95, 95), 4 px from the target, and no further step is taken.
    struct {
        int sx, sy, tx, ty;
        int steps, endx, endy;
    } const cases[] = {
        {140, 500, 143, 600, 20, 140, 600}, // 3 px off on x: only y moves
        {140, 500, 144, 496, 0, 140, 500},  // already within reach
        {140, 500, 136, 504, 0, 140, 500},
        {140, 500, 1100, 500, 192, 1100, 500}, // a close box right of the screen
        {100, 100, 91, 91, 1, 95, 95},         // 9 px: one step, then 4 short
    };
    for (const auto &c : cases) {
        cursorx = c.sx;
        cursory = c.sy;
        const Travel t = TravelTo(c.tx, c.ty);
        EXPECT_EQ(t.steps, c.steps) << c.tx << "," << c.ty;
        EXPECT_EQ(t.arrivaltick, c.steps + 1);
        EXPECT_EQ(cursorx, c.endx);
        EXPECT_EQ(cursory, c.endy);
    }
}

TEST(Cursor, ErasingRestoresTheBackgroundNotWhatLayUnder)
{
    StartScene();
    // Fills an area the cursor covers, so that erasing with what lay under it can be told apart
    // from erasing with the background.
    rectfill(buffer, 100, 450, 300, 560, makecol(1, 2, 3)); // something drawn under the path
    DrawCursor();
    // The move erases the old cursor rectangle at (140, 500) with bg, while the fill outside that
    // rectangle stays.
    StepCursorToward(200, 400, false);
    EXPECT_TRUE(SameRect(buffer, bg, 140, 500, cursorwidth, cursorheight));
    EXPECT_EQ(PixelAt(buffer, 145, 510), PixelAt(bg, 145, 510));
    EXPECT_EQ(PixelAt(buffer, 145, 520), (Rgb{1, 2, 3})) << "outside the cursor's rectangle";
}

TEST(Cursor, DrawnMaskedOnTopAndCopiedToTheScreen)
{
    StartScene();
    // This first draw, with the cursor hanging off the edge, only has to complete.
    cursorx = 1020; // hanging off the right edge: clipped, not a crash
    cursory = 760;
    DrawEverything();
    cursorx = 700;
    cursory = 100;
    DrawEverything();
    int opaque = 0;
    for (int y = 0; y < cursorheight; y++)
        for (int x = 0; x < cursorwidth; x++) {
            const Rgb c = PixelAt(cursor, x, y);
            // Magenta pixels are the cursor's mask: the screen shows the background there and the
            // cursor's own colour everywhere else.
            const Rgb want = c == Rgb{255, 0, 255} ? PixelAt(bg, 700 + x, 100 + y) : c;
            EXPECT_EQ(PixelAt(screen, 700 + x, 100 + y), want);
            opaque += !(c == Rgb{255, 0, 255});
        }
    // Ensures the cursor picture is not all mask, which would let the loop pass without checking
    // any cursor pixel.
    EXPECT_GT(opaque, 20);
}
