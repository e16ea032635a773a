// Loading the images: every failure names the file and leaves no image half loaded.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/assets.h"
#include "tests/support/files.h"
#include "tests/support/headless.h"

namespace
{

// A run folder in a temporary directory, with bmp/ copied from the real one and then changed.
class ImageFolder : public ::testing::Test
{
  protected:
    std::string dir;
    void SetUp() override
    {
        StartAllegroOnly();
        char tmpl[] = "/tmp/qzimgXXXXXX";
        dir = mkdtemp(tmpl);
        ASSERT_EQ(std::system(("cp -r " QZ_RUNDIR "/bmp " + dir).c_str()), 0);
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override
    {
        chdir("/");
        std::system(("rm -rf " + dir).c_str());
    }
    void Write(const char *path, const std::string &bytes)
    {
        FILE *f = std::fopen(path, "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
};

// The same, spoilt one image at a time.
class BadImages : public ImageFolder, public ::testing::WithParamInterface<int>
{
};

} // namespace

TEST(Images, AllFourteenLoadAtTheirSizes)
{
    StartAllegroOnly();
    ASSERT_EQ(LoadImages(), nullptr);
    for (const ImageAsset &a : imageassets) {
        ASSERT_NE(*a.slot, nullptr) << a.path;
        EXPECT_EQ((*a.slot)->w, a.w) << a.path;
        EXPECT_EQ((*a.slot)->h, a.h) << a.path;
    }
    FreeImages();
    EXPECT_EQ(bg, nullptr);
}

// Pictures stored top-down (a negative height, first row first) load as the same pictures.
TEST_F(ImageFolder, TopDownFilesLoadTheSame)
{
    ASSERT_EQ(LoadImages(), nullptr);
    std::vector<Picture> bottomup;
    for (const ImageAsset &a : imageassets) {
        bottomup.push_back(Own(*a.slot));
        *a.slot = nullptr;
        std::string bytes = ReadBytes(a.path);
        const int offset = (bytes[10] & 255) | (bytes[11] & 255) << 8;
        const size_t stride = (a.w * (bytes[28] & 255) / 8 + 3) & ~3;
        std::string flipped = bytes.substr(0, offset);
        for (int row = a.h - 1; row >= 0; row--)
            flipped += bytes.substr(offset + row * stride, stride);
        const uint32_t height = -a.h;
        for (int i = 0; i < 4; i++)
            flipped[22 + i] = static_cast<char>(height >> (8 * i));
        Write(a.path, flipped);
    }
    ASSERT_EQ(LoadImages(), nullptr);
    for (int i = 0; i < IMAGECOUNT; i++)
        EXPECT_TRUE(SameBitmap(*imageassets[i].slot, bottomup[i].get())) << imageassets[i].path;
    FreeImages();
}

TEST_P(BadImages, EachSpoilingIsReportedByName)
{
    const ImageAsset &a = imageassets[GetParam()];
    struct Spoil {
        const char *what;
        std::string bytes; // empty string with remove: the file is gone
        bool remove;
    };
    // A valid header of a 1x1 picture: the wrong size for every image.
    const std::string tiny =
        std::string("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0"
                    "\x01\0\x18\0\0\0\0\0\x04\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"
                    "\xff\x00\xff\x00",
                    58);
    const Spoil spoils[] = {
        {"missing", "", true},
        {"empty", "", false},
        {"not a bmp", "GIF89a this is not a bitmap at all", false},
        {"wrong size", tiny, false},
    };
    for (const Spoil &s : spoils) {
        ASSERT_EQ(std::system("cp -r " QZ_RUNDIR "/bmp/. bmp/"), 0);
        if (s.remove)
            std::remove(a.path);
        else
            Write(a.path, s.bytes);
        const char *bad = LoadImages();
        ASSERT_NE(bad, nullptr) << s.what << " " << a.path;
        EXPECT_STREQ(bad, a.path) << s.what;
        for (const ImageAsset &other : imageassets)
            EXPECT_EQ(*other.slot, nullptr) << "left loaded after failure: " << other.path;
    }
}

TEST_P(BadImages, TruncatedFileIsReportedByName)
{
    const ImageAsset &a = imageassets[GetParam()];
    ASSERT_EQ(truncate(a.path, 200), 0);
    const char *bad = LoadImages();
    ASSERT_NE(bad, nullptr);
    EXPECT_STREQ(bad, a.path);
}

INSTANTIATE_TEST_SUITE_P(EveryImage, BadImages, ::testing::Range(0, IMAGECOUNT));
