// Playing the real program with the keyboard: Space at the title, Up held, a crash at the top.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/e2e/e2e_support.h"
#include "tests/support/headless.h"

namespace
{

// The video area on the screen, corners included.
const int videox0 = 110, videoy0 = 251, videox1 = 589, videoy1 = 610;

bool SameArea(BITMAP *a, BITMAP *b, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (!(PixelAt(a, x, y) == PixelAt(b, x, y))) return false;
    return true;
}

// While an ad is open its button fills the taskbar slot; with the slot empty nothing but the
// cursor, which rests right of x 386 after closing an ad, lies over the video area.
bool NoAdOpen(BITMAP *shot, BITMAP *bg)
{
    return SameArea(shot, bg, 679, 742, 679 + 159, 742 + 21);
}

// Pixels of a rectangle of the play picture that are not its background: the craft and the
// obstacles.
int NotBackground(BITMAP *shot, int x0, int y0, int x1, int y1)
{
    return (x1 - x0 + 1) * (y1 - y0 + 1) - CountColour(shot, x0, y0, x1, y1, {100, 100, 100});
}

class Play : public ::testing::Test
{
  protected:
    void SetUp() override { StartAllegroOnly(); }
};

} // namespace

TEST_F(Play, SpaceStartsUpSteersAndAnObstacleCrashesTheCraft)
{
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    Game game(RunDir(), {"DISPLAY=" + x.name()});

    // Opening card for 5 s, then the title card that waits for Space.
    BITMAP *title = WaitForPicture(x.name(), 40, TitleCard);
    ASSERT_NE(title, nullptr) << "no title card\n" << game.Output();
    destroy_bitmap(title);

    // Space is taken from 0:10 on; Up, held from before the start, takes the craft from row
    // 171 to the top, into the top obstacle of the first column.
    Xdo(x.name(), "keydown Up keydown space");
    BITMAP *play = WaitForPicture(x.name(), 15, Playing);
    Xdo(x.name(), "keyup space");
    ASSERT_NE(play, nullptr) << "Space did not start the game";
    destroy_bitmap(play);

    // The crash: about four seconds later "GAME OVER" blinks in red over the still picture.
    BITMAP *bg = load_bitmap((RunDir() + "/bmp/bgimg2.bmp").c_str(), nullptr);
    ASSERT_NE(bg, nullptr);
    auto clearview = [bg](BITMAP *shot) { return GameOver(shot) && NoAdOpen(shot, bg); };
    BITMAP *over = WaitForPicture(x.name(), 25, clearview);
    Xdo(x.name(), "keyup Up");
    ASSERT_NE(over, nullptr) << "no GAME OVER after the crash";
    // The craft lies at the top, not on the row it started from.
    EXPECT_EQ(NotBackground(over, videox0, 422, videox0 + 29, 440), 0);
    EXPECT_GT(NotBackground(over, videox0, videoy0, videox0 + 35, videoy0 + 20), 50);

    // It keeps spinning while it lies there: its corner comes to look different.
    BITMAP *later = WaitForPicture(x.name(), 15, [&](BITMAP *shot) {
        return clearview(shot) &&
               !SameArea(over, shot, videox0, videoy0, videox0 + 45, videoy0 + 30);
    });
    EXPECT_NE(later, nullptr) << "the crashed craft does not spin";
    destroy_bitmap(over);
    if (later) destroy_bitmap(later);
    destroy_bitmap(bg);

    Xdo(x.name(), "key Escape");
    EXPECT_EQ(game.WaitExit(5), 0) << game.Output();
}
