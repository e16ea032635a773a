// The fast BMP reader beside Allegro's own: the same pixels wherever Allegro reads a file, the
// same picture upside down for top-down files, and nothing, without a crash, for bad ones.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>

#include "shell/bmpload.h"
#include "tests/support/headless.h"

namespace
{

// A picture whose every pixel differs from its neighbours in all three components.
Rgb Colour(int x, int y)
{
    return {(x * 37 + y * 11 + 5) & 255, (x * 5 + y * 71 + 200) & 255, (x * y * 3 + 13) & 255};
}

void Put(std::string &s, size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; i++)
        s[at + i] = static_cast<char>(v >> (8 * i) & 255);
}

// How to write one file: its size, bits per pixel, row order and layout.
struct Layout {
    int w, h;
    int bpp;                // 8 (a grey palette), 24 or 32
    bool topdown = false;   // a negative height, first row on top
    bool bitfields = false; // 32-bit with Allegro's one accepted set of colour masks
    int gap = 0;            // bytes between the header (and palette) and the pixels
};

std::string Bmp(const Layout &l)
{
    const int palette = l.bpp == 8 ? 256 * 4 : 0;
    const int masks = l.bitfields ? 12 : 0;
    const int stride = (l.w * l.bpp / 8 + 3) & ~3;
    const int start = 54 + palette + masks + l.gap;
    std::string s(start + stride * l.h, '\0');
    s[0] = 'B';
    s[1] = 'M';
    Put(s, 2, s.size(), 4);
    Put(s, 10, start, 4);
    Put(s, 14, 40, 4);
    Put(s, 18, l.w, 4);
    Put(s, 22, l.topdown ? -l.h : l.h, 4);
    Put(s, 26, 1, 2);
    Put(s, 28, l.bpp, 2);
    Put(s, 30, l.bitfields ? 3 : 0, 4);
    if (l.bitfields) {
        Put(s, 54, 0xff0000, 4);
        Put(s, 58, 0x00ff00, 4);
        Put(s, 62, 0x0000ff, 4);
    }
    for (int i = 0; i < 256 && palette; i++)
        Put(s, 54 + 4 * i, (i * 3 & 255) * 0x010101u, 4);
    for (int row = 0; row < l.h; row++) {
        // Bottom-up files hold the picture's last row first.
        const int y = l.topdown ? row : l.h - 1 - row;
        for (int x = 0; x < l.w; x++) {
            const Rgb c = Colour(x, y);
            const size_t at = start + row * stride + x * l.bpp / 8;
            if (l.bpp == 8)
                s[at] = static_cast<char>((x + 3 * y) & 255);
            else
                Put(s, at, c.b | c.g << 8 | c.r << 16 | 0x5a000000u, l.bpp / 8);
        }
    }
    return s;
}

// What the fast reader must give for a file.
enum class Expect {
    AsAllegro, // what load_bmp gives for the same file
    AsTwin,    // what load_bmp gives for the same picture stored bottom-up
    Nothing,   // nullptr
};

struct Case {
    const char *what;
    Layout layout;
    Expect expect;
    std::function<void(std::string &)> spoil; // applied to the written bytes, when set
    int depth;                                // the colour depth in force
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.what;
}

std::string Cut(std::string s, size_t keep)
{
    return s.substr(0, keep);
}

const Case cases[] = {
    // Read by our reader, the same as by Allegro's
    {"24-bit, width 4, no row padding", {4, 3, 24}, Expect::AsAllegro, nullptr, 32},
    {"24-bit, width 1, three bytes padding", {1, 5, 24}, Expect::AsAllegro, nullptr, 32},
    {"24-bit, width 2, two bytes padding", {2, 4, 24}, Expect::AsAllegro, nullptr, 32},
    {"24-bit, width 7, one byte padding", {7, 6, 24}, Expect::AsAllegro, nullptr, 32},
    {"24-bit with a gap before the pixels",
     {5, 3, 24, false, false, 10},
     Expect::AsAllegro,
     nullptr,
     32},
    {"32-bit, its fourth byte ignored", {3, 4, 32}, Expect::AsAllegro, nullptr, 32},
    {"32-bit with colour masks", {5, 2, 32, false, true}, Expect::AsAllegro, nullptr, 32},
    // Read by our reader, where Allegro's takes the height for a huge positive one
    {"24-bit top-down, padded", {5, 4, 24, true}, Expect::AsTwin, nullptr, 32},
    {"32-bit top-down", {3, 3, 32, true}, Expect::AsTwin, nullptr, 32},
    // Larger than one read of rows, the last read a part one
    {"24-bit, many rows", {301, 80, 24}, Expect::AsAllegro, nullptr, 32},
    {"24-bit top-down, many rows", {301, 80, 24, true}, Expect::AsTwin, nullptr, 32},
    // Handed to Allegro's reader
    {"8-bit with a palette", {9, 3, 8}, Expect::AsAllegro, nullptr, 32},
    {"24-bit while the depth is 16", {7, 3, 24}, Expect::AsAllegro, nullptr, 16},
    // Refused
    {"8-bit top-down", {9, 3, 8, true}, Expect::Nothing, nullptr, 32},
    {"24-bit, one byte short",
     {7, 3, 24},
     Expect::Nothing,
     [](std::string &s) { s.pop_back(); },
     32},
    {"8-bit, one byte short", {9, 3, 8}, Expect::Nothing, [](std::string &s) { s.pop_back(); }, 32},
    {"only the header", {7, 3, 24}, Expect::Nothing, [](std::string &s) { s = Cut(s, 54); }, 32},
    {"cut inside the header",
     {7, 3, 24},
     Expect::Nothing,
     [](std::string &s) { s = Cut(s, 30); },
     32},
    {"empty", {7, 3, 24}, Expect::Nothing, [](std::string &s) { s.clear(); }, 32},
    {"not a BMP", {7, 3, 24}, Expect::Nothing, [](std::string &s) { s[0] = 'G'; }, 32},
    {"unknown info header",
     {7, 3, 24},
     Expect::Nothing,
     [](std::string &s) { Put(s, 14, 64, 4); },
     32},
    {"huge width",
     {7, 3, 24},
     Expect::Nothing,
     [](std::string &s) { Put(s, 18, 0x7fffffff, 4); },
     32},
    {"huge height",
     {7, 3, 24},
     Expect::Nothing,
     [](std::string &s) { Put(s, 22, 0x40000000, 4); },
     32},
    {"most negative height",
     {7, 3, 24},
     Expect::Nothing,
     [](std::string &s) { Put(s, 22, 0x80000000, 4); },
     32},
    {"width times height wraps 32 bits",
     {7, 3, 24},
     Expect::Nothing,
     [](std::string &s) {
         Put(s, 18, 65536, 4);
         Put(s, 22, 65536, 4);
     },
     32},
    {"negative width", {7, 3, 24}, Expect::Nothing, [](std::string &s) { Put(s, 18, -7, 4); }, 32},
    {"zero height", {7, 3, 24}, Expect::Nothing, [](std::string &s) { Put(s, 22, 0, 4); }, 32},
    {"huge huge 8-bit",
     {9, 3, 8},
     Expect::Nothing,
     [](std::string &s) {
         Put(s, 18, 0xffff, 4);
         Put(s, 22, 0xffff, 4);
     },
     32},
    {"pixels past the end",
     {7, 3, 24},
     Expect::Nothing,
     [](std::string &s) { Put(s, 10, 0xfffffff0, 4); },
     32},
    {"masks Allegro does not read",
     {5, 2, 32, false, true},
     Expect::Nothing,
     [](std::string &s) { Put(s, 54, 0xff, 4); },
     32},
};

class BmpFiles : public ::testing::TestWithParam<Case>
{
  protected:
    std::string dir;
    void SetUp() override
    {
        StartAllegroOnly();
        char tmpl[] = "/tmp/qzbmpXXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }
    std::string Write(const char *name, const std::string &bytes)
    {
        const std::string path = dir + "/" + name;
        FILE *f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
};

// Both of the same size and depth, with the same colour at every pixel.
void ExpectSamePicture(BITMAP *got, BITMAP *want)
{
    ASSERT_NE(got, nullptr);
    ASSERT_NE(want, nullptr);
    const int depth = bitmap_color_depth(want);
    ASSERT_EQ(bitmap_color_depth(got), depth);
    ASSERT_EQ(got->w, want->w);
    ASSERT_EQ(got->h, want->h);
    for (int y = 0; y < want->h; y++)
        for (int x = 0; x < want->w; x++) {
            const int a = getpixel(got, x, y), b = getpixel(want, x, y);
            ASSERT_EQ(Rgb({getr_depth(depth, a), getg_depth(depth, a), getb_depth(depth, a)}),
                      Rgb({getr_depth(depth, b), getg_depth(depth, b), getb_depth(depth, b)}))
                << "at " << x << ", " << y;
            // masked_blit compares whole pixels: no stray bits beside the colour.
            ASSERT_EQ(a, b) << "at " << x << ", " << y;
        }
}

} // namespace

TEST_P(BmpFiles, ReadAsAllegroWouldOrRefused)
{
    const Case &c = GetParam();
    set_color_depth(c.depth);
    std::string bytes = Bmp(c.layout);
    if (c.spoil) c.spoil(bytes);
    const std::string path = Write("picture.bmp", bytes);
    PALETTE ours = {}, allegros = {};
    Picture got = Own(LoadBmpFast(path.c_str(), ours));
    switch (c.expect) {
    case Expect::Nothing:
        EXPECT_EQ(got, nullptr);
        return;
    case Expect::AsAllegro: {
        Picture want = Own(load_bmp(path.c_str(), allegros));
        ExpectSamePicture(got.get(), want.get());
        EXPECT_EQ(std::memcmp(ours, allegros, sizeof ours), 0) << "palette";
        break;
    }
    case Expect::AsTwin: {
        Layout twin = c.layout;
        twin.topdown = false;
        const std::string twinpath = Write("twin.bmp", Bmp(twin));
        Picture want = Own(load_bmp(twinpath.c_str(), allegros));
        ExpectSamePicture(got.get(), want.get());
        break;
    }
    }
    // Not only the same as Allegro's, but the picture that was written.
    if (c.layout.bpp == 8 || c.depth != 32) return;
    for (int y = 0; y < c.layout.h; y++)
        for (int x = 0; x < c.layout.w; x++)
            ASSERT_EQ(PixelAt(got.get(), x, y), Colour(x, y)) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Table, BmpFiles, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             std::string name = info.param.what;
                             for (char &ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(Bmp, ReadsWhatAllegroWritesAndTheMaskColourStaysMasked)
{
    StartAllegroOnly();
    Picture source = Own(create_bitmap(11, 6));
    for (int y = 0; y < source->h; y++)
        for (int x = 0; x < source->w; x++) {
            const Rgb c = Colour(x, y);
            putpixel(source.get(), x, y, makecol(c.r, c.g, c.b));
        }
    putpixel(source.get(), 4, 2, MASK_COLOR_32);
    const std::string path = "/tmp/qzbmp_saved_" + std::to_string(getpid()) + ".bmp";
    ASSERT_EQ(save_bmp(path.c_str(), source.get(), nullptr), 0);
    Picture got = Own(LoadBmpFast(path.c_str(), nullptr));
    Picture allegros = Own(load_bmp(path.c_str(), nullptr));
    std::remove(path.c_str());
    ExpectSamePicture(got.get(), allegros.get());
    ExpectSamePicture(got.get(), source.get());
    EXPECT_EQ(getpixel(got.get(), 4, 2), MASK_COLOR_32);
}

TEST(Bmp, MissingFileGivesNothing)
{
    StartAllegroOnly();
    EXPECT_EQ(LoadBmpFast("/nonexistent/picture.bmp", nullptr), nullptr);
}
