// The order of one frame: each layer over the one before, the cursor on top, then the copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "base/assets.h"
#include "base/backbuf.h"
#include "base/layout.h"
#include "minigame/game.h"
#include "program/startup.h"
#include "scene/ads.h"
#include "scene/chat.h"
#include "scene/cursor.h"
#include "scene/endseq.h"
#include "scene/tickframe.h"
#include "tests/scene/scene_support.h"

TEST(Frame, LayersInOrderAndTheWholePictureReachesTheScreen)
{
    StartScene();
    DoLogic();
    // An ad under the chat window and the start menu, the cursor over all three.
    windowvisible = true;
    adwindowtype = 0;
    windowx = 200;
    windowy = 300;
    IMing = true;
    gameover = true;
    cursorx = 230;
    cursory = 400;
    DrawEverything();

    EXPECT_TRUE(SameBitmap(screen, buffer));
    // The menu over the ad, the chat over the ad, the ad over the video picture.
    EXPECT_EQ(PixelAt(screen, 240, 350), PixelAt(startmenu, 240, 15));
    EXPECT_EQ(PixelAt(screen, 480, 350), PixelAt(imwindow, 10, 179));
    EXPECT_EQ(PixelAt(screen, 300, 500), PixelAt(adwindow1, 100, 200));
    // The cursor over everything.
    for (int y = 0; y < cursorheight; y++)
        for (int x = 0; x < cursorwidth; x++)
            if (!(PixelAt(cursor, x, y) == Rgb{255, 0, 255})) {
                ASSERT_EQ(PixelAt(screen, 230 + x, 400 + y), PixelAt(cursor, x, y));
            }
}

TEST(Frame, OnlyWhatChangedIsCopiedYetTheScreenMatchesTheBuffer)
{
    StartScene();
    for (int i = 0; i < 200; i++) {
        DoLogic();
        if (i == 50) {
            windowvisible = true;
            windowx = 500;
            windowy = 400;
        }
        DrawEverything();
        ASSERT_TRUE(SameBitmap(screen, buffer)) << "frame " << i;
    }
}

namespace
{

const Rgb MARKER{1, 2, 3}; // a colour no layer paints

void Scribble(BITMAP *bmp, int x, int y, int w, int h)
{
    rectfill(bmp, x, y, x + w - 1, y + h - 1, makecol(MARKER.r, MARKER.g, MARKER.b));
}

bool AllMarker(BITMAP *bmp, int x, int y, int w, int h)
{
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++)
            if (!(PixelAt(bmp, i, j) == MARKER)) return false;
    return true;
}

} // namespace

TEST(Frame, StillLayersPaintOnlyWhatWasCutInto)
{
    StartScene();
    ShowDesktop();
    windowvisible = true; // an ad over the video picture, the cursor over both
    windowx = 300;
    windowy = 300;
    cursorx = 320;
    cursory = 320;
    DoLogic();
    DrawEverything();

    // Nothing changed: no layer paints and nothing is copied.
    Scribble(buffer, xmargin, ymargin, 10, 10);
    Scribble(screen, 0, 0, screenwidth, screenheight);
    DrawEverything();
    EXPECT_TRUE(AllMarker(screen, 0, 0, screenwidth, screenheight));
    EXPECT_TRUE(AllMarker(buffer, xmargin, ymargin, 10, 10)) << "the card was painted again";

    // A cursor step cuts into the ad over the video picture: the ad is painted again where the
    // cursor was, the cursor where it is now, and only that reaches the screen.
    Scribble(screen, 0, 0, screenwidth, screenheight);
    const int oldx = cursorx;
    EraseCursor();
    cursorx += 5;
    DrawEverything();
    EXPECT_EQ(PixelAt(buffer, oldx, cursory),
              PixelAt(adwindow1, oldx - windowx, cursory - windowy));
    EXPECT_TRUE(SameRect(screen, buffer, oldx, cursory, cursorwidth + 5, cursorheight));
    EXPECT_TRUE(AllMarker(screen, 0, 0, screenwidth, cursory));
    EXPECT_TRUE(AllMarker(screen, 0, cursory + cursorheight, screenwidth,
                          screenheight - cursory - cursorheight));
    EXPECT_TRUE(AllMarker(screen, 0, cursory, oldx, cursorheight));
    EXPECT_TRUE(AllMarker(screen, cursorx + cursorwidth, cursory,
                          screenwidth - cursorx - cursorwidth, cursorheight));
    EXPECT_TRUE(AllMarker(buffer, xmargin, ymargin, 10, 10)) << "the card was painted again";
}

namespace
{

// One run of the whole video, played as a player might (start, steer, crash, restart) and
// drawn every `ticksperframe` ticks; returns a checksum of the buffer after each frame. With
// `paintall`, every layer is made to paint in every frame, as if none ever stood still.
std::vector<uint64_t> FrameSums(int ticksperframe, bool played, bool paintall)
{
    std::vector<uint64_t> sums;
    for (int tick = 0; !RunIsOver() && tick < 5000; tick++) {
        key[KEY_SPACE] = played && gamestate != gs_playing && tick % 40 == 0;
        key[KEY_UP] = played && tick / 25 % 3 == 0;
        key[KEY_DOWN] = played && tick / 25 % 3 == 1;
        DoLogic();
        if (tick % ticksperframe) continue;
        if (paintall) MarkAllDirty();
        DrawEverything();
        sums.push_back(BackBufferChecksum());
    }
    return sums;
}

struct RunCase {
    int ticksperframe;
    bool played;
};

void PrintTo(const RunCase &c, std::ostream *os)
{
    *os << (c.played ? "played" : "unattended") << ", a frame every " << c.ticksperframe
        << " ticks";
}

class StillLayers : public testing::TestWithParam<RunCase>
{
};

} // namespace

// Layers that stand still skip their paint; the buffer must come out the same in every frame
// as when all of them paint. The same run is made twice from one start, in two processes.
TEST_P(StillLayers, EveryFrameAsIfEveryLayerPainted)
{
    StartScene();
    ShowDesktop();
    srand(777);
    std::vector<uint64_t> expected;
    const std::vector<uint64_t> sums = RunInTwoProcesses(
        [this](bool everypaint) {
            return FrameSums(GetParam().ticksperframe, GetParam().played, everypaint);
        },
        &expected);
    EXPECT_TRUE(RunIsOver());
    EXPECT_TRUE(SameBitmap(screen, buffer));
    ASSERT_FALSE(expected.empty()) << "the run where every layer paints failed";
    ASSERT_EQ(sums.size(), expected.size());
    for (size_t i = 0; i < sums.size(); i++)
        ASSERT_EQ(sums[i], expected[i]) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Runs, StillLayers,
                         testing::Values(RunCase{1, false}, RunCase{3, false}, RunCase{1, true},
                                         RunCase{2, true}),
                         [](const testing::TestParamInfo<RunCase> &info) {
                             return std::string(info.param.played ? "played" : "unattended") +
                                    "_every_" + std::to_string(info.param.ticksperframe);
                         });
