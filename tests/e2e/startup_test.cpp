// The real program starting, quitting on Esc, and refusing to start without what it needs.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/e2e/e2e_support.h"
#include "tests/support/headless.h"

namespace
{

// Away from the video picture, the player bar and the taskbar slot.
const int corners[][2] = {{8, 8}, {1015, 8}, {8, 700}, {1015, 700}};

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
    Game game(RunDir(), {"DISPLAY=" + x.name()});
    Sleep(1.0);
    ASSERT_TRUE(game.Running()) << game.Output();
    BITMAP *shot = Screenshot(x.name());
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->w, 1024);
    BITMAP *bg = load_bitmap("bmp/bgimg2.bmp", nullptr);
    ASSERT_NE(bg, nullptr);

    // An ad may have opened in the first second; it covers one corner at most.
    int matching = 0;
    for (const auto &c : corners)
        matching += PixelAt(shot, c[0], c[1]) == PixelAt(bg, c[0], c[1]);
    EXPECT_GE(matching, 3);
    // The cursor rests at (140, 500) over the video picture.
    BITMAP *cur = load_bitmap("bmp/cursor.bmp", nullptr);
    int cursorpixels = 0, opaque = 0;
    for (int y = 0; y < cur->h; y++)
        for (int x = 0; x < cur->w; x++)
            if (!(PixelAt(cur, x, y) == Rgb{255, 0, 255})) {
                opaque++;
                cursorpixels += PixelAt(shot, 140 + x, 500 + y) == PixelAt(cur, x, y);
            }
    EXPECT_EQ(cursorpixels, opaque);

    const double pressed = Now();
    Xdo(x.name(), "key Escape");
    EXPECT_EQ(game.WaitExit(3), 0) << game.Output();
    EXPECT_LT(Now() - pressed, 1.0);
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
