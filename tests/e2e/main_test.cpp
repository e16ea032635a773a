// The real program starting, quitting on Esc, and refusing to start without what it needs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/e2e/e2e_support.h"
#include "tests/support/headless.h"

namespace
{

// What the game draws over the desktop before anything happens: the video picture, the player
// bar's strip with the clock, and the cursor resting at (140, 500).
bool DrawnOver(int x, int y)
{
    const bool video = x >= 110 && x < 590 && y >= 251 && y < 611;
    const bool bar = x >= 71 && x < 598 && y >= 615 && y < 630;
    const bool cursor = x >= 140 && x < 152 && y >= 500 && y < 519;
    return video || bar || cursor;
}

class Startup : public ::testing::Test
{
  protected:
    void SetUp() override { StartAllegroOnly(); }
};

} // namespace

TEST_F(Startup, ShowsTheDesktopAndQuitsOnEsc)
{
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    WaveOutput sound;
    Game game(RunDir(), sound.GameEnv(x.name()));
    // The first frame shows the whole picture at once, the opening card in the video area with
    // the rest: the screen is black before it.
    Picture shot = Own(WaitForPicture(x.name(), 30, OpeningCard));
    ASSERT_NE(shot, nullptr) << "no opening card\n" << game.Output();
    ASSERT_EQ(shot->w, 1024);
    Picture bg = Own(load_bitmap("bmp/bgimg2.bmp", nullptr));
    Picture adbutton = Own(load_bitmap("bmp/ad.bmp", nullptr));
    Picture cur = Own(load_bitmap("bmp/cursor.bmp", nullptr));
    ASSERT_TRUE(bg && adbutton && cur);

    // The desktop everywhere else, unless an ad opened already: then its window and its taskbar
    // button.
    int changed = 0;
    for (int y = 0; y < shot->h; y++)
        for (int x = 0; x < shot->w; x++)
            changed += !DrawnOver(x, y) && !(PixelAt(shot.get(), x, y) == PixelAt(bg.get(), x, y));
    const bool ad = SameArea(shot.get(), 679, 742, adbutton.get(), 0, 0, 160, 22);
    EXPECT_LE(changed, ad ? 402 * 306 + 160 * 22 : 0);
    // The cursor rests at (140, 500) over the video picture.
    int cursorpixels = 0, opaque = 0;
    for (int y = 0; y < cur->h; y++)
        for (int x = 0; x < cur->w; x++)
            if (!(PixelAt(cur.get(), x, y) == Rgb{255, 0, 255})) {
                opaque++;
                cursorpixels += PixelAt(shot.get(), 140 + x, 500 + y) == PixelAt(cur.get(), x, y);
            }
    EXPECT_EQ(cursorpixels, opaque);

    const double pressed = Now();
    Xdo(x.name(), "key Escape");
    EXPECT_EQ(game.WaitExit(3), 0) << game.Output();
    EXPECT_LT(Now() - pressed, 1.0);
    EXPECT_TRUE(sound.Finished()) << "the sound system was not released";
}

TEST_F(Startup, WithoutADisplayItSaysSoAndFails)
{
    Game game(RunDir(), {"DISPLAY="});
    const int code = game.WaitExit(10);
    EXPECT_NE(code, 0);
    EXPECT_GT(code, -1000) << "hung or crashed";
    EXPECT_NE(game.Output().find("1024x768"), std::string::npos) << game.Output();
}

TEST_F(Startup, AMissingImageIsNamed)
{
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    ScratchRunDir run;
    std::remove((run.path() + "/bmp/imwnd.bmp").c_str());
    Game game(run.path(), {"DISPLAY=" + x.name()});
    const int code = game.WaitExit(10);
    EXPECT_NE(code, 0);
    EXPECT_GT(code, -1000) << "hung or crashed";
    EXPECT_NE(game.Output().find("bmp/imwnd.bmp"), std::string::npos) << game.Output();
}
