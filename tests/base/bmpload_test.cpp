// The game's BMP reader: the picture that was written, the same as Allegro reads it, for every
// layout it knows; nothing, without a crash or a stray byte touched, for every other file.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>

#include "base/bmpload.h"
#include "tests/support/bmpfiles.h"
#include "tests/support/headless.h"

namespace
{

// What the reader must give for a file.
enum class Expect {
    // Also checked pixel by pixel against BmpColour, so a fault shared by both readers still
    // fails.
    Picture, // the picture written, as load_bmp reads the same one stored bottom-up
    Nothing, // nullptr
};

// One table row, run as its own test. As the rows' descriptions show, the layout lists width,
// height and bits per pixel, then optional top-down, colour-mask and pixel-gap settings.
struct Case {
    const char *what;
    BmpLayout layout;
    Expect expect;
    std::function<void(std::string &)> spoil; // applied to the written bytes, when set
    // Set before the read. The "depth is 16" row still expects a 32-bit result, because the twin
    // is loaded at depth 32 and ExpectSamePicture demands equal depths.
    int depth;                                // the colour depth in force
};

// Lets gtest print a parameter by its description in failure messages instead of dumping the
// struct's bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.what;
}

// Takes the string by value and keeps its first keep bytes. A keep past the end keeps the whole
// string, because substr clamps the count. Cut(s, 54) keeps the 14-byte file header and the
// 40-byte info header.
std::string Cut(std::string s, size_t keep)
{
    return s.substr(0, keep);
}

// Spoilers write little-endian fields at standard BMP offsets: 10 pixel offset, 14 info header
// size, 18 width, 22 height, 30 compression.
const Case cases[] = {
    // Read
    {"24-bit, width 4, no row padding", {4, 3, 24}, Expect::Picture, nullptr, 32},
    {"24-bit, width 1, three bytes padding", {1, 5, 24}, Expect::Picture, nullptr, 32},
    {"24-bit, width 2, two bytes padding", {2, 4, 24}, Expect::Picture, nullptr, 32},
    {"24-bit, width 7, one byte padding", {7, 6, 24}, Expect::Picture, nullptr, 32},
    {"24-bit with a gap before the pixels",
     {5, 3, 24, false, false, 10},
     Expect::Picture,
     nullptr,
     32},
    {"32-bit, its fourth byte ignored", {3, 4, 32}, Expect::Picture, nullptr, 32},
    {"32-bit with colour masks", {5, 2, 32, false, true}, Expect::Picture, nullptr, 32},
    // Read, where Allegro's reader takes the height for a huge positive one
    {"24-bit top-down, padded", {5, 4, 24, true}, Expect::Picture, nullptr, 32},
    {"32-bit top-down", {3, 3, 32, true}, Expect::Picture, nullptr, 32},
    // Larger than one read of rows, the last read a part one
    {"24-bit, many rows", {301, 80, 24}, Expect::Picture, nullptr, 32},
    {"24-bit top-down, many rows", {301, 80, 24, true}, Expect::Picture, nullptr, 32},
    // Read into 32 bits, whatever the depth in force
    {"24-bit while the depth is 16", {7, 3, 24}, Expect::Picture, nullptr, 16},
    // Refused: layouts the game's pictures never use, which only Allegro's reader would take
    {"8-bit with a palette", {9, 3, 8}, Expect::Nothing, nullptr, 32},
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
     [](std::string &s) { PutLe(s, 14, 64, 4); },
     32},
    {"huge width",
     {7, 3, 24},
     Expect::Nothing,
     [](std::string &s) { PutLe(s, 18, 0x7fffffff, 4); },
     32},
    {"huge height",
     {7, 3, 24},
     Expect::Nothing,
     [](std::string &s) { PutLe(s, 22, 0x40000000, 4); },
     32},
    {"most negative height",
     {7, 3, 24},
     Expect::Nothing,
     [](std::string &s) { PutLe(s, 22, 0x80000000, 4); },
     32},
    {"width times height wraps 32 bits",
     {7, 3, 24},
     Expect::Nothing,
     [](std::string &s) {
         // 65536 × 65536 = 2^32, which wraps to 0 in 32 bits, so a size check done in 32-bit
         // arithmetic would see an empty picture.
         PutLe(s, 18, 65536, 4);
         PutLe(s, 22, 65536, 4);
     },
     32},
    {"negative width",
     {7, 3, 24},
     Expect::Nothing,
     [](std::string &s) { PutLe(s, 18, -7, 4); },
     32},
    {"zero height", {7, 3, 24}, Expect::Nothing, [](std::string &s) { PutLe(s, 22, 0, 4); }, 32},
    {"huge huge 8-bit",
     {9, 3, 8},
     Expect::Nothing,
     [](std::string &s) {
         // 65535 × 65535 = 4294836225, just under 2^32, so this product does not wrap; the file
         // still holds only the few bytes written for 9x3.
         PutLe(s, 18, 0xffff, 4);
         PutLe(s, 22, 0xffff, 4);
     },
     32},
    {"pixels past the end",
     {7, 3, 24},
     Expect::Nothing,
     [](std::string &s) { PutLe(s, 10, 0xfffffff0, 4); },
     32},
    {"masks Allegro does not read",
     {5, 2, 32, false, true},
     Expect::Nothing,
     [](std::string &s) { PutLe(s, 54, 0xff, 4); },
     32},
    {"a green mask of other bits",
     {5, 2, 32, false, true},
     Expect::Nothing,
     [](std::string &s) { PutLe(s, 58, 0xff000000, 4); },
     32},
    {"24-bit with colour masks",
     {5, 2, 24},
     Expect::Nothing,
     [](std::string &s) { PutLe(s, 30, 3, 4); },
     32},
    {"RLE8", {9, 3, 8}, Expect::Nothing, [](std::string &s) { PutLe(s, 30, 1, 4); }, 32},
    {"16-bit", {6, 3, 16}, Expect::Nothing, nullptr, 32},
    {"OS/2 header", {7, 3, 24}, Expect::Nothing, [](std::string &s) { PutLe(s, 14, 12, 4); }, 32},
    // Refused: the pixels would lie over the header or the masks
    {"pixels inside the header",
     {7, 3, 24},
     Expect::Nothing,
     [](std::string &s) { PutLe(s, 10, 14, 4); },
     32},
    {"no offset at all",
     {7, 3, 24},
     Expect::Nothing,
     [](std::string &s) { PutLe(s, 10, 0, 4); },
     32},
    {"pixels over the masks",
     {5, 2, 32, false, true},
     Expect::Nothing,
     [](std::string &s) { PutLe(s, 10, 54, 4); },
     32},
};

// Each test gets its own mkdtemp folder, deleted with everything in it by TearDown, so files from
// one row never reach the next.
class BmpFiles : public ::testing::TestWithParam<Case>
{
  protected:
    std::string dir;
    void SetUp() override
    {
        StartAllegroOnly();
        // mkdtemp overwrites the six X's in place, so the template must be a writable array rather
        // than a string literal.
        char tmpl[] = "/tmp/qzbmpXXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }
    // Opens with "wb", so rewriting a name replaces the old bytes entirely; returns the full path
    // for the readers.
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
    // The depth comes from the reference bitmap, so the picture under test must match it, not the
    // depth in force.
    const int depth = bitmap_color_depth(want);
    ASSERT_EQ(bitmap_color_depth(got), depth);
    ASSERT_EQ(got->w, want->w);
    ASSERT_EQ(got->h, want->h);
    for (int y = 0; y < want->h; y++)
        for (int x = 0; x < want->w; x++) {
            const int a = getpixel(got, x, y), b = getpixel(want, x, y);
            // Comparing components first gives a readable colour in the failure message before the
            // whole-pixel check below.
            ASSERT_EQ(Rgb({getr_depth(depth, a), getg_depth(depth, a), getb_depth(depth, a)}),
                      Rgb({getr_depth(depth, b), getg_depth(depth, b), getb_depth(depth, b)}))
                << "at " << x << ", " << y;
            // masked_blit compares whole pixels: no stray bits beside the colour.
            ASSERT_EQ(a, b) << "at " << x << ", " << y;
        }
}

} // namespace

TEST_P(BmpFiles, ReadAsWrittenOrRefused)
{
    const Case &c = GetParam();
    // Applies only while LoadBmpFast runs; the twin is read later at depth 32.
    set_color_depth(c.depth);
    std::string bytes = BmpBytes(c.layout);
    // Spoiling runs after the bytes are built, so it can overwrite header fields the generator
    // wrote correctly.
    if (c.spoil) c.spoil(bytes);
    const std::string path = Write("picture.bmp", bytes);
    // Both palettes start zeroed, so the memcmp below sees only what each reader wrote.
    PALETTE ours = {}, allegros = {};
    Picture got = Own(LoadBmpFast(path.c_str(), ours));
    // Refused rows stop here and never build a twin.
    if (c.expect == Expect::Nothing) {
        EXPECT_EQ(got, nullptr);
        return;
    }
    set_color_depth(32);
    BmpLayout twin = c.layout;
    // The twin is always bottom-up, because Allegro's reader misreads top-down heights; the two
    // must still give the same picture.
    twin.topdown = false;
    const std::string twinpath = Write("twin.bmp", BmpBytes(twin));
    Picture want = Own(load_bmp(twinpath.c_str(), allegros));
    ExpectSamePicture(got.get(), want.get());
    EXPECT_EQ(std::memcmp(ours, allegros, sizeof ours), 0) << "palette";
    // Checks the result against the colours the generator meant, so the test does not rest on
    // load_bmp alone.
    for (int y = 0; y < c.layout.h; y++)
        for (int x = 0; x < c.layout.w; x++)
            ASSERT_EQ(PixelAt(got.get(), x, y), BmpColour(x, y)) << x << ", " << y;
}

// Gtest names allow only letters, digits and underscores, so every other character becomes '_':
// "24-bit, width 4, no row padding" becomes "24_bit__width_4__no_row_padding".
INSTANTIATE_TEST_SUITE_P(Table, BmpFiles, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             std::string name = info.param.what;
                             for (char &ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Round-trips a picture through Allegro's own writer, so the layout comes from save_bmp rather
// than from BmpBytes.
TEST(Bmp, ReadsWhatAllegroWritesAndTheMaskColourStaysMasked)
{
    StartAllegroOnly();
    Picture source = Own(create_bitmap(11, 6));
    for (int y = 0; y < source->h; y++)
        for (int x = 0; x < source->w; x++) {
            const Rgb c = BmpColour(x, y);
            putpixel(source.get(), x, y, makecol(c.r, c.g, c.b));
        }
    putpixel(source.get(), 4, 2, MASK_COLOR_32);
    // The process id in the name keeps concurrent runs from sharing one file.
    const std::string path = "/tmp/qzbmp_saved_" + std::to_string(getpid()) + ".bmp";
    ASSERT_EQ(save_bmp(path.c_str(), source.get(), nullptr), 0);
    Picture got = Own(LoadBmpFast(path.c_str(), nullptr));
    Picture allegros = Own(load_bmp(path.c_str(), nullptr));
    std::remove(path.c_str());
    ExpectSamePicture(got.get(), allegros.get());
    // Also compared with the drawn source, so the test catches both readers being wrong in the
    // same way.
    ExpectSamePicture(got.get(), source.get());
    EXPECT_EQ(getpixel(got.get(), 4, 2), MASK_COLOR_32);
}

// Allegro's RLE8 decoder writes past the end of its bitmap for this 13x6 picture: refused here
// before any pixel is read.
TEST(Bmp, RunLengthPictureThatOverranAllegrosBitmapIsRefused)
{
    StartAllegroOnly();
    // The bytes are written out exactly as listed.
    const unsigned char rle8[78] = {
        0x42, 0x4d, 0xb2, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x36, 0x04, 0x00,
        0x00, 0x28, 0x00, 0x00, 0x00, 0x0d, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00,
        0x01, 0x00, 0x08, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x0c, 0x27, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xe3,
        0x00, 0x00, 0x00, 0x00, 0x00, 0xfe, 0x00, 0x00, 0x67, 0xc0, 0xc7, 0x70, 0xcc,
        0x73, 0xb7, 0x00, 0x13, 0x10, 0x36, 0xd3, 0x53, 0x33, 0x50, 0xff, 0xff, 0x00};
    const std::string path = "/tmp/qzbmp_rle8_" + std::to_string(getpid()) + ".bmp";
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(rle8, 1, sizeof rle8, f), sizeof rle8);
    std::fclose(f);
    // Only the null result is checked; the test depends on LoadBmpFast returning without having
    // written any pixels.
    EXPECT_EQ(LoadBmpFast(path.c_str(), nullptr), nullptr);
    std::remove(path.c_str());
}

TEST(Bmp, MissingFileGivesNothing)
{
    StartAllegroOnly();
    // A file that cannot be opened gives nullptr rather than an error or an exception.
    EXPECT_EQ(LoadBmpFast("/nonexistent/picture.bmp", nullptr), nullptr);
}
