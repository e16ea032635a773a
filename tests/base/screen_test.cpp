// The back buffer reaching screens of every size: 1:1, or scaled to fill them between black bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/backbuf.h"
#include "base/layout.h"
#include "base/screen.h"
#include "tests/support/headless.h"

namespace
{

struct Fit {
    int screenw, screenh; // the target
    Placement want;       // where the picture must land
};

const Fit fits[] = {
    // 1:1
    {1024, 768, {0, 0, 1024, 768}},
    {1366, 768, {171, 0, 1024, 768}}, // a wide laptop panel: bars beside the plain picture
    {800, 600, {0, 0, 1024, 768}},    // smaller: never shrunk, cut off at the right and bottom
    // scaled, bars at the sides
    {1920, 1080, {240, 0, 1440, 1080}},
    {3840, 2160, {480, 0, 2880, 2160}},
    {2560, 1440, {320, 0, 1920, 1440}},
    {1920, 1200, {160, 0, 1600, 1200}},
    // scaled, bars above and below
    {1280, 1024, {0, 32, 1280, 960}},
    {1600, 1280, {0, 40, 1600, 1200}},
    // scaled, no bars
    {2048, 1536, {0, 0, 2048, 1536}},
};

std::ostream &operator<<(std::ostream &os, const Fit &f)
{
    return os << f.screenw << "x" << f.screenh;
}

constexpr int SENTINEL = 0x123456; // a colour the scaler never makes from the pictures below

class Screen : public ::testing::TestWithParam<Fit>
{
  protected:
    void SetUp() override
    {
        StartAllegroOnly();
        ASSERT_TRUE(CreateBuffers());
        target = create_bitmap(GetParam().screenw, GetParam().screenh);
        ASSERT_NE(target, nullptr);
        clear_to_color(target, SENTINEL);
    }
    void TearDown() override
    {
        if (target) destroy_bitmap(target);
        DestroyBuffers();
    }
    bool Inside(int x, int y) const
    {
        const Placement &p = GetParam().want;
        return x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h;
    }
    double Scale() const { return GetParam().want.w / double(screenwidth); }
    BITMAP *target = nullptr;
};

uint32_t Raw(BITMAP *bmp, int x, int y)
{
    return reinterpret_cast<uint32_t *>(bmp->line[y])[x] & 0xffffff;
}

} // namespace

TEST_P(Screen, PictureLandsWhereItShould)
{
    const Placement got = PlaceOn(GetParam().screenw, GetParam().screenh);
    const Placement &want = GetParam().want;
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.w, want.w);
    EXPECT_EQ(got.h, want.h);
}

// Four uniform quarters of distinct colours: the bars black, every picture pixel written, each
// quarter's colour unchanged away from the seams between them, the seams a blend of the two.
TEST_P(Screen, BarsAreBlackAndUniformAreasKeepTheirColour)
{
    const int colours[2][2] = {{makecol(200, 30, 40), makecol(10, 220, 90)},
                               {makecol(255, 255, 255), makecol(1, 2, 3)}};
    for (int qy = 0; qy < 2; qy++)
        for (int qx = 0; qx < 2; qx++)
            rectfill(buffer, qx * 512, qy * 384, qx * 512 + 511, qy * 384 + 383, colours[qy][qx]);
    MarkAllDirty();
    PresentFrame(target);

    const Placement &p = GetParam().want;
    int badbars = 0, unwritten = 0, wrongcolour = 0;
    for (int y = 0; y < target->h; y++)
        for (int x = 0; x < target->w; x++) {
            const uint32_t c = Raw(target, x, y);
            if (!Inside(x, y)) {
                badbars += c != 0;
                continue;
            }
            unwritten += c == SENTINEL;
            // Source position of this pixel, and how far it is from a seam in source pixels.
            const double u = (x - p.x + 0.5) * screenwidth / p.w;
            const double v = (y - p.y + 0.5) * screenheight / p.h;
            if (std::fabs(u - 512) < 1.5 || std::fabs(v - 384) < 1.5) continue;
            wrongcolour += c != uint32_t(colours[v > 384][u > 512] & 0xffffff);
        }
    EXPECT_EQ(badbars, 0);
    EXPECT_EQ(unwritten, 0);
    EXPECT_EQ(wrongcolour, 0);
}

// Text is one-pixel strokes. A lone white column on black must come out the same width
// wherever it stands: its light summed along a screen row equals the scale, and it spreads over
// no more screen pixels than it covers plus one.
TEST_P(Screen, EveryColumnKeepsTheSameWidth)
{
    const Placement &p = GetParam().want;
    const int row = p.y + p.h / 2;
    const double scale = Scale();
    for (int column = 0; column < 40; column++) {
        clear_to_color(buffer, makecol(0, 0, 0));
        vline(buffer, 300 + column, 0, screenheight - 1, makecol(255, 255, 255));
        MarkAllDirty();
        PresentFrame(target);
        double light = 0;
        int lit = 0;
        for (int x = p.x; x < std::min(p.x + p.w, target->w); x++) {
            const int g = getg32(getpixel(target, x, row));
            light += g / 255.0;
            lit += g > 0;
        }
        EXPECT_NEAR(light, scale, 0.02) << "column " << column;
        EXPECT_LE(lit, std::ceil(scale) + 1) << "column " << column;
    }
}

// A changed rectangle reaches exactly the screen pixels it feeds: none beyond them is written,
// all of them are. Rectangles hanging over the picture's edges feed only their inside part.
TEST_P(Screen, OnlyTheChangedRectangleIsTouched)
{
    struct Changed {
        int x, y, w, h;
    };
    const Changed changes[] = {
        {110, 251, 480, 360},  // the video picture
        {140, 500, 12, 19},    // the cursor
        {1000, 700, 100, 100}, // over the bottom-right corner
        {-30, -20, 50, 40},    // over the top-left corner
    };
    const Placement &p = GetParam().want;
    const double s = Scale();
    for (const Changed &c : changes) {
        clear_to_color(buffer, makecol(90, 90, 90));
        MarkAllDirty();
        PresentFrame(target);
        clear_to_color(target, SENTINEL);
        rectfill(buffer, c.x, c.y, c.x + c.w - 1, c.y + c.h - 1, makecol(0, 0, 200));
        ShowRect(buffer, target, c.x, c.y, c.w, c.h);

        const int x0 = std::max(c.x, 0), y0 = std::max(c.y, 0);
        const int x1 = std::min(c.x + c.w, screenwidth), y1 = std::min(c.y + c.h, screenheight);
        const int left = p.x + int(std::floor(x0 * s)), right = p.x + int(std::ceil(x1 * s));
        const int top = p.y + int(std::floor(y0 * s)), bottom = p.y + int(std::ceil(y1 * s));
        int outside = 0, missed = 0;
        for (int y = 0; y < target->h; y++)
            for (int x = 0; x < target->w; x++) {
                const bool touched = Raw(target, x, y) != SENTINEL;
                const bool feeds = x >= left && x < right && y >= top && y < bottom;
                outside += touched && !feeds;
                missed += !touched && feeds;
            }
        EXPECT_EQ(outside, 0) << "rectangle at " << c.x << ", " << c.y;
        EXPECT_EQ(missed, 0) << "rectangle at " << c.x << ", " << c.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Screen, ::testing::ValuesIn(fits), [](const auto &info) {
    return std::to_string(info.param.screenw) + "x" + std::to_string(info.param.screenh);
});

// At a whole factor every source pixel becomes a square of pure copies, and at 1:1 the picture
// arrives unchanged.
TEST(ScreenExact, WholeFactorsRepeatPixelsAndOneToOneCopies)
{
    StartHeadless();
    Picture doubled = Own(create_bitmap(2048, 1536));
    PresentFrame(doubled.get());
    int wrong = 0;
    for (int y = 0; y < 1536; y++)
        for (int x = 0; x < 2048; x++)
            wrong += !(PixelAt(doubled.get(), x, y) == PixelAt(buffer, x / 2, y / 2));
    EXPECT_EQ(wrong, 0);

    MarkAllDirty();
    PresentFrame(screen);
    EXPECT_TRUE(SameBitmap(screen, buffer));
}
