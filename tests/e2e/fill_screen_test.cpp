// The real program on displays bigger than its picture: full screen at the display's own size,
// the desktop scaled to fill it between black bars, Esc still ending it cleanly.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_support.h"
#include "tests/support/headless.h"

namespace
{

struct Display {
    const char *size;   // Xvfb's -screen argument
    int w, h;           // the display
    int px, py, pw, ph; // where the picture must land on it
};

const Display displays[] = {
    {"1920x1080x24", 1920, 1080, 240, 0, 1440, 1080},
    {"3840x2160x24", 3840, 2160, 480, 0, 2880, 2160},
    {"1280x1024x24", 1280, 1024, 0, 32, 1280, 960},
};

// What the game draws over the desktop in its first second: the video picture, the player
// bar's strip, the cursor resting at (140, 500). In the picture's own coordinates.
bool DrawnOver(int x, int y)
{
    const bool video = x >= 110 && x < 590 && y >= 251 && y < 611;
    const bool bar = x >= 71 && x < 598 && y >= 615 && y < 630;
    const bool cursor = x >= 140 && x < 152 && y >= 500 && y < 519;
    return video || bar || cursor;
}

// A desktop pixel whose eight neighbours share its colour: scaled, the screen pixel over its
// centre shows exactly that colour, whatever the filter mixes at edges.
bool Uniform(BITMAP *bg, int x, int y)
{
    if (x < 1 || y < 1 || x >= bg->w - 1 || y >= bg->h - 1) return false;
    const int c = getpixel(bg, x, y);
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (getpixel(bg, x + dx, y + dy) != c) return false;
    return true;
}

// The opening card's dark grey, away from its text, at the screen pixels over the centres of a few
// of its picture pixels: the screen is black until the first frame shows the whole picture.
bool ScaledOpeningCard(BITMAP *shot, const Display &d)
{
    const int points[][2] = {{150, 300}, {550, 300}, {350, 350}, {150, 580}, {550, 580}};
    for (const auto &p : points) {
        const int sx = d.px + (2 * p[0] + 1) * d.pw / (2 * 1024);
        const int sy = d.py + (2 * p[1] + 1) * d.ph / (2 * 768);
        if (!(PixelAt(shot, sx, sy) == Rgb{5, 5, 5})) return false;
    }
    return true;
}

std::ostream &operator<<(std::ostream &os, const Display &d)
{
    return os << d.size;
}

class FillScreen : public ::testing::TestWithParam<Display>
{
  protected:
    void SetUp() override { StartAllegroOnly(); }
};

} // namespace

TEST_P(FillScreen, DesktopFillsTheScreenBetweenBlackBarsAndEscQuits)
{
    const Display &d = GetParam();
    VirtualDisplay x(d.size);
    ASSERT_TRUE(x.ok());
    WaveOutput sound;
    Game game(RunDir(), sound.GameEnv(x.name()));
    Picture shot = Own(WaitForPicture(x.name(), 30, [&d](BITMAP *shot) {
        return shot->w == d.w && shot->h == d.h && ScaledOpeningCard(shot, d);
    }));
    ASSERT_NE(shot, nullptr) << "no opening card\n" << game.Output();
    ASSERT_EQ(shot->w, d.w);
    ASSERT_EQ(shot->h, d.h);
    Picture bg = Own(load_bitmap("bmp/bgimg2.bmp", nullptr));
    ASSERT_NE(bg, nullptr);

    int lightbars = 0;
    for (int y = 0; y < d.h; y++)
        for (int x = 0; x < d.w; x++) {
            const bool picture = x >= d.px && x < d.px + d.pw && y >= d.py && y < d.py + d.ph;
            lightbars += !picture && !(PixelAt(shot.get(), x, y) == Rgb{0, 0, 0});
        }
    EXPECT_EQ(lightbars, 0);

    // The desktop, scaled: the screen pixel over each still pixel's centre shows its colour.
    // An ad that opened already covers at most its window and taskbar button.
    int compared = 0, differ = 0;
    for (int y = 0; y < bg->h; y++)
        for (int x = 0; x < bg->w; x++) {
            if (DrawnOver(x, y) || !Uniform(bg.get(), x, y)) continue;
            const int sx = d.px + (2 * x + 1) * d.pw / (2 * bg->w);
            const int sy = d.py + (2 * y + 1) * d.ph / (2 * bg->h);
            compared++;
            differ += !(PixelAt(shot.get(), sx, sy) == PixelAt(bg.get(), x, y));
        }
    EXPECT_GT(compared, 300000);
    EXPECT_LE(differ, 402 * 306 + 160 * 22);
    if (::testing::Test::HasFailure())
        SaveForReview(shot.get(), (std::string("fill_") + d.size + ".bmp").c_str());

    Xdo(x.name(), "key Escape");
    EXPECT_EQ(game.WaitExit(5), 0) << game.Output();
    EXPECT_TRUE(sound.Finished()) << "the sound system was not released";
}

INSTANTIATE_TEST_SUITE_P(Displays, FillScreen, ::testing::ValuesIn(displays), [](const auto &info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});
