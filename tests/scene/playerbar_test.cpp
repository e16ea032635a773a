// The player bar: fills, knob, clock text and pause image, read from real pixels.
#include <gtest/gtest.h>

#include "base/assets.h"
#include "base/backbuf.h"
#include "base/layout.h"
#include "scene/endseq.h"
#include "scene/playerbar.h"
#include "tests/scene/scene_support.h"

namespace
{

Rgb Colour(int c)
{
    return {getr32(c), getg32(c), getb32(c)};
}

struct BarCase {
    int pos;   // bar units
    int fillx; // last column of a fill at this position
    int knobx; // knob's left edge at this position
};
const BarCase barcases[] = {
    {0, 72, 71}, {1, 75, 74}, {30, 170, 166}, {129, 493, 480}, {130, 497, 484},
};

// The knob covers part of the fills; a one-pixel stand-in keeps it off the fill rows.
void HideKnob()
{
    static BITMAP *dot = create_bitmap(1, 1);
    if (progressbtn != dot) destroy_bitmap(progressbtn);
    progressbtn = dot;
}

} // namespace

TEST(Bar, FillEndsAtItsColumn)
{
    StartScene();
    HideKnob();
    for (const BarCase &c : barcases) {
        // The loaded fill alone, and the played fill under a loaded fill of the same length:
        // the loaded fill owns the column where the two meet.
        progressbarpos = 0;
        curloaded = c.pos;
        DrawProgressBar();
        for (int y = redfilltoplefty; y <= redfillbottomrighty; y++) {
            EXPECT_EQ(PixelAt(buffer, c.fillx, y), Colour(loadedcolour)) << c.pos;
            EXPECT_EQ(PixelAt(buffer, c.fillx + 1, y), PixelAt(bg, c.fillx + 1, y)) << c.pos;
        }
        progressbarpos = c.pos;
        DrawProgressBar();
        EXPECT_EQ(PixelAt(buffer, c.fillx, 623), Colour(loadedcolour)) << c.pos;
        if (c.pos > 0) {
            EXPECT_EQ(PixelAt(buffer, c.fillx - 1, 623), Colour(playedcolour)) << c.pos;
        }
        EXPECT_EQ(PixelAt(buffer, redfilltopleftx, 619), PixelAt(bg, redfilltopleftx, 619));
        EXPECT_EQ(PixelAt(buffer, redfilltopleftx, 627), PixelAt(bg, redfilltopleftx, 627));
    }
}

TEST(Bar, KnobSitsAtItsPosition)
{
    StartScene();
    for (const BarCase &c : barcases) {
        progressbarpos = c.pos;
        curloaded = progressbarmax;
        DrawProgressBar();
        EXPECT_TRUE(SameArea(buffer, c.knobx, progresstoplefty, progressbtn, 0, 0,
                             progressbuttonwidth, progressbuttonheight))
            << c.pos;
    }
}

TEST(Bar, FirstTickLoadsAndShowsZero)
{
    StartScene();
    HideKnob();
    TicksOnly(1);
    EXPECT_EQ(curloaded, 2);
    EXPECT_EQ(PixelAt(buffer, 78, 623), Colour(loadedcolour));
    EXPECT_EQ(PixelAt(buffer, 79, 623), PixelAt(bg, 79, 623));
    Picture want = CopyOfBackground();
    DrawClockText(want.get(), "0:00/2:10");
    EXPECT_TRUE(SameRect(buffer, want.get(), timetextx, timetexty, 9 * 8, 8));
    TicksOnly(64);
    EXPECT_EQ(curloaded, progressbarmax);
    TicksOnly(100);
    EXPECT_EQ(curloaded, progressbarmax);
}

TEST(Bar, ClockTextAtItsSeconds)
{
    StartScene();
    struct {
        int ticks;
        const char *text;
    } const stops[] = {
        {29, "0:00/2:10"},   {30, "0:01/2:10"},   {1799, "0:59/2:10"},
        {1800, "1:00/2:10"}, {3600, "2:00/2:10"}, {3900, "2:10/2:10"},
    };
    for (const auto &s : stops) {
        TicksOnly(s.ticks - gamet);
        Picture want = CopyOfBackground();
        DrawClockText(want.get(), s.text);
        EXPECT_TRUE(SameRect(buffer, want.get(), timetextx, timetexty, 9 * 8, 8)) << s.text;
    }
}

TEST(Bar, PauseImageFromTheLastSecondOn)
{
    StartScene();
    TicksOnly(3899);
    EXPECT_TRUE(SameRect(buffer, bg, buttonx, buttony, buttonwidth, buttonheight));
    TicksOnly(1);
    EXPECT_TRUE(gameover);
    EXPECT_EQ(progressbarpos, progressbarmax);
    EXPECT_TRUE(SameArea(buffer, buttonx, buttony, pausebtn, 0, 0, buttonwidth, buttonheight));
    TicksOnly(300);
    EXPECT_EQ(gamet, 3900);
    EXPECT_EQ(curmins * 60 + cursecs, 130);
    EXPECT_TRUE(SameArea(buffer, buttonx, buttony, pausebtn, 0, 0, buttonwidth, buttonheight));
}

// The strip that each redraw restores is a row shorter than the knob, so a moving knob leaves
// its bottom row behind until something else restores the background there. A knob whose
// bottom row differs from the desktop shows it.
TEST(Bar, MovingKnobLeavesItsBottomRowBehind)
{
    StartScene();
    Picture knob = Own(create_bitmap(progressbuttonwidth, progressbuttonheight));
    const int body = makecol(0, 200, 0), bottom = makecol(200, 0, 200);
    clear_to_color(knob.get(), body);
    hline(knob.get(), 0, progressbuttonheight - 1, progressbuttonwidth - 1, bottom);
    BITMAP *real = progressbtn;
    progressbtn = knob.get();
    curloaded = progressbarmax;
    const int oldx = 71, newx = 166; // the knob at positions 0 and 30
    for (int pos : {0, 30}) {
        progressbarpos = pos;
        DrawProgressBar();
    }
    progressbtn = real;
    const int lastrow = progresstoplefty + progressbuttonheight - 1; // below the strip
    for (int x = progresstopleftx; x < progressbottomrightx; x++) {
        const bool old = x >= oldx && x < oldx + progressbuttonwidth;
        const bool now = x >= newx && x < newx + progressbuttonwidth;
        EXPECT_EQ(PixelAt(buffer, x, lastrow),
                  old || now ? Colour(bottom) : PixelAt(bg, x, lastrow))
            << x;
        EXPECT_EQ(PixelAt(buffer, x, lastrow - 1), now ? Colour(body) : PixelAt(bg, x, lastrow - 1))
            << x;
    }
}
