// Checks of the painted pictures in the run folder: files, sizes, masks, and every spot the
// game aims at or writes into.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "base/assets.h"
#include "base/layout.h"
#include "scene/chat.h"
#include "tests/support/files.h"
#include "tests/support/headless.h"

namespace
{

constexpr Rgb MAGENTA{255, 0, 255};

// Loads every picture through the game's own loader, which also checks the sizes.
class Images : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        StartAllegroOnly();
        const char *bad = LoadImages();
        ASSERT_EQ(bad, nullptr) << "cannot load " << bad;
    }
    void TearDown() override { FreeImages(); }
};

bool IsLight(Rgb c, int floor)
{
    return c.r >= floor && c.g >= floor && c.b >= floor;
}

// Every pixel of the rectangle, by components.
std::vector<Rgb> Pixels(BITMAP *bmp, int x, int y, int w, int h)
{
    std::vector<Rgb> out;
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++)
            out.push_back(PixelAt(bmp, x + i, y + j));
    return out;
}

bool AllLight(BITMAP *bmp, int x, int y, int w, int h, int floor)
{
    for (const Rgb &c : Pixels(bmp, x, y, w, h))
        if (!IsLight(c, floor)) return false;
    return true;
}

bool Uniform(BITMAP *bmp, int x, int y, int w, int h)
{
    const std::vector<Rgb> px = Pixels(bmp, x, y, w, h);
    for (const Rgb &c : px)
        if (!(c == px[0])) return false;
    return true;
}

int Count(BITMAP *bmp, Rgb colour)
{
    int n = 0;
    for (const Rgb &c : Pixels(bmp, 0, 0, bmp->w, bmp->h))
        n += c == colour;
    return n;
}

uint32_t Le(const std::vector<unsigned char> &b, int at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; i--)
        v = v << 8 | b[at + i];
    return v;
}

// ---------------------------------------------------------------------------------------
// Every file: a BMP of 24 or 32 bits, of its size, masked only where drawn masked

class EveryImage : public ::testing::TestWithParam<int>
{
  protected:
    void SetUp() override { StartAllegroOnly(); }
    const ImageAsset &Asset() const { return imageassets[GetParam()]; }
};

TEST_P(EveryImage, IsAnUncompressedBmpOfItsSize)
{
    std::ifstream f(Asset().path, std::ios::binary);
    ASSERT_TRUE(f) << Asset().path << " is missing";
    std::vector<unsigned char> head(54);
    ASSERT_TRUE(f.read(reinterpret_cast<char *>(head.data()), head.size()));
    EXPECT_EQ(head[0], 'B');
    EXPECT_EQ(head[1], 'M');
    const int bits = Le(head, 28, 2);
    EXPECT_TRUE(bits == 24 || bits == 32) << bits << " bits per pixel";
    EXPECT_EQ(static_cast<int>(Le(head, 18, 4)), Asset().w);
    // Rows stored bottom up, the usual order: a top-down file would show a negative height.
    EXPECT_EQ(static_cast<int>(Le(head, 22, 4)), Asset().h);
}

TEST_P(EveryImage, UsesTheMaskColourOnlyWhenDrawnMasked)
{
    BITMAP *b = load_bitmap(Asset().path, nullptr);
    ASSERT_NE(b, nullptr);
    const int clear = Count(b, MAGENTA);
    if (Asset().masked) {
        EXPECT_GT(clear, 0) << "a masked picture with nothing transparent";
        EXPECT_LT(clear, b->w * b->h) << "a masked picture with nothing to show";
    } else {
        // Opaque pictures are copied whole, and the background is even copied masked when
        // the cursor moves on: a mask-coloured pixel there would keep the cursor's trail.
        EXPECT_EQ(clear, 0) << "mask colour in an opaque picture";
    }
    destroy_bitmap(b);
}

std::string AssetName(const ::testing::TestParamInfo<int> &info)
{
    std::string name = imageassets[info.param].path;
    name = name.substr(name.find('/') + 1);
    return name.substr(0, name.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Files, EveryImage, ::testing::Range(0, IMAGECOUNT), AssetName);

// ---------------------------------------------------------------------------------------
// Spots the mouse aims at

TEST_F(Images, CursorTipIsItsTopLeftPixel)
{
    EXPECT_EQ(PixelAt(cursor, 0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(PixelAt(cursor, 1, 0), MAGENTA);
    EXPECT_EQ(PixelAt(cursor, cursorwidth - 1, 0), MAGENTA);
}

constexpr std::pair<int, int> NEIGHBOURS[] = {{0, 0}, {-3, 0}, {3, 0}, {0, -3}, {0, 3}};

bool IsGrey(Rgb c)
{
    return std::abs(c.r - c.b) <= 16 && std::abs(c.g - c.b) <= 16;
}

// The close box is a grey button in a blue title bar: the aimed-at pixel and its neighbours
// three pixels away are grey, while the bar left of the caption buttons is blue.
TEST_F(Images, CloseBoxesAreWhereTheMouseAims)
{
    struct Window {
        const char *name;
        BITMAP *bmp;
        int x, y;
    };
    const Window windows[] = {
        {"adwindow1", adwindow1, windowcloseoffsetx, windowcloseoffsety},
        {"adwindow2", adwindow2, windowcloseoffsetx, windowcloseoffsety},
        {"imwnd", imwindow, imcloseoffsetx, imcloseoffsety},
    };
    for (const Window &w : windows) {
        SCOPED_TRACE(w.name);
        for (const auto &[dx, dy] : NEIGHBOURS)
            EXPECT_TRUE(IsGrey(PixelAt(w.bmp, w.x + dx, w.y + dy)))
                << PixelAt(w.bmp, w.x + dx, w.y + dy) << " at " << dx << "," << dy;
        const Rgb bar = PixelAt(w.bmp, w.x - 60, w.y);
        EXPECT_GT(bar.b - bar.r, 40) << "title bar " << bar;
    }
}

// A raised button holds the point: its white edge lies to the left on the same row and its
// dark edge below in the same column, within the taskbar.
TEST_F(Images, StartButtonHoldsTheMouseTarget)
{
    bool white = false, dark = false;
    for (int x = startbuttonx - 1; x >= 0 && !white; x--)
        white = PixelAt(bg, x, startbuttony) == (Rgb{255, 255, 255});
    for (int y = startbuttony + 1; y < screenheight && !dark; y++)
        dark = !IsLight(PixelAt(bg, startbuttonx, y), 100);
    EXPECT_TRUE(white);
    EXPECT_TRUE(dark);
}

// ---------------------------------------------------------------------------------------
// Places the game writes into

// Red, blue and black text must read: the history's four lines of up to 44 characters and
// the typed line of up to 32, with two pixels to spare around them.
TEST_F(Images, ChatTextAreasAreLightEnoughForColouredText)
{
    constexpr int lines = 4, linestep = 12, longest = 44, longesttyped = 32;
    EXPECT_TRUE(AllLight(imwindow, imdisplayx - 2, imdisplayy - 2, longest * 8 + 4,
                         (lines - 1) * linestep + 8 + 4, 200));
    EXPECT_TRUE(AllLight(imwindow, imentryx - 2, imentryy - 2, longesttyped * 8 + 4, 8 + 4, 200));
}

TEST_F(Images, ClockTextSitsOnLightPlainGround)
{
    EXPECT_TRUE(AllLight(bg, timetextx, progresstoplefty, 600 - timetextx, 16, 160));
}

TEST_F(Images, VideoPictureIsADarkFramedRectangle)
{
    const int l = xmargin, t = ymargin, r = xmargin + width - 1, b = ymargin + height - 1;
    const std::pair<int, int> corners[] = {{l, t}, {r, t}, {l, b}, {r, b}};
    for (const auto &[x, y] : corners)
        EXPECT_FALSE(IsLight(PixelAt(bg, x, y), 64)) << x << "," << y;
    // The frame just outside differs from the picture's own edge on three sides; the fourth
    // side is the player bar.
    EXPECT_FALSE(PixelAt(bg, l - 1, t + 100) == PixelAt(bg, l, t + 100));
    EXPECT_FALSE(PixelAt(bg, r + 1, t + 100) == PixelAt(bg, r, t + 100));
    EXPECT_FALSE(PixelAt(bg, l + 100, t - 1) == PixelAt(bg, l + 100, t));
}

TEST_F(Images, EmptyTrackLiesUnderBothFills)
{
    const int w = redfillbottomrightx - redfilltopleftx + 1;
    const int h = redfillbottomrighty - redfilltoplefty + 1;
    EXPECT_TRUE(Uniform(bg, redfilltopleftx, redfilltoplefty, w, h));
    const Rgb empty = PixelAt(bg, redfilltopleftx, redfilltoplefty);
    EXPECT_FALSE(empty == (Rgb{198, 141, 141})) << "the loaded fill would not show";
    EXPECT_FALSE(empty == (Rgb{231, 39, 39})) << "the played fill would not show";
}

// The knob is copied opaque anywhere along its path, and the end button over its place:
// their corners carry the bar's own colour, so no box shows around them.
TEST_F(Images, KnobAndPauseButtonBlendIntoTheBar)
{
    const int lastx = progresstopleftx + 413;
    for (int x = progresstopleftx; x <= lastx; x++) {
        ASSERT_EQ(PixelAt(bg, x, progresstoplefty), PixelAt(progressbtn, 0, 0)) << x;
        ASSERT_EQ(PixelAt(bg, x + progressbuttonwidth - 1, progresstoplefty + 15),
                  PixelAt(progressbtn, progressbuttonwidth - 1, 15))
            << x;
    }
    EXPECT_EQ(PixelAt(pausebtn, 0, 0), PixelAt(bg, buttonx, buttony));
    EXPECT_FALSE(SameArea(pausebtn, 0, 0, bg, buttonx, buttony, buttonwidth, buttonheight))
        << "the button must change its look when the video ends";
}

TEST_F(Images, TaskbarSlotIsEmptyAndBrowserButtonChangesLook)
{
    EXPECT_TRUE(Uniform(bg, adbarx, adbary, adbarwidth, adbarheight));
    EXPECT_FALSE(SameArea(bg, iebarx, iebary, iedeselect, 0, 0, adbarwidth, adbarheight))
        << "selected and deselected browser buttons look alike";
}

// The two menus differ in one highlighted entry only: a band across the menu no taller
// than an entry.
TEST_F(Images, SelectedMenuDiffersInOneEntry)
{
    int top = startmenuheight, bottom = -1, left = startmenuwidth, right = -1;
    for (int y = 0; y < startmenuheight; y++)
        for (int x = 0; x < startmenuwidth; x++)
            if (!(PixelAt(startmenu, x, y) == PixelAt(startmenuselected, x, y))) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
    ASSERT_GE(bottom, 0) << "nothing is highlighted";
    EXPECT_LE(bottom - top + 1, 60);
    EXPECT_GE(right - left + 1, startmenuwidth / 2);
}

// Two different ads: below their common title bar most of the picture differs.
TEST_F(Images, TheTwoAdsAreDifferentPictures)
{
    constexpr int TITLEBAR = 30;
    int differ = 0;
    for (int y = TITLEBAR; y < windowheight; y++)
        for (int x = 0; x < windowwidth; x++)
            differ += !(PixelAt(adwindow1, x, y) == PixelAt(adwindow2, x, y));
    EXPECT_GT(differ, windowwidth * (windowheight - TITLEBAR) / 2);
}

// The craft flies right: its nose, the right third of the sprite, is narrower than its tail.
TEST_F(Images, CraftFacesRight)
{
    auto opaque = [](int from, int to) {
        int n = 0;
        for (int y = 0; y < playerheight; y++)
            for (int x = from; x < to; x++)
                n += !(PixelAt(playerbmp, x, y) == MAGENTA);
        return n;
    };
    const int third = playerwidth / 3;
    EXPECT_LT(opaque(playerwidth - third, playerwidth), opaque(0, third));
}

// Painting again into a fresh folder gives byte for byte the pictures the build made: nothing
// depends on time, memory layout or an unseeded random source.
TEST(ImageGenerator, PaintsTheSameBytesEveryRun)
{
    const std::string dir = testing::TempDir() + "qz_images_" + std::to_string(getpid());
    const std::string gen = std::string(QZ_RUNDIR) + "/tools/images/qz_images";
    ASSERT_EQ(std::system(("mkdir -p " + dir + " && " + gen + " " + dir).c_str()), 0);
    for (const ImageAsset &a : imageassets)
        EXPECT_EQ(ReadBytes(a.path), ReadBytes(dir + "/" + a.path)) << a.path;
    std::system(("rm -rf " + dir).c_str());
}

} // namespace
