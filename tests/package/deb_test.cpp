// The Debian package as CPack makes it from this build: what it holds, what it depends on, and
// lintian's verdict.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/files.h"

namespace
{

bool Has(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// Width and height from a PNG's header chunk.
std::pair<int, int> PngSize(const std::string &bytes)
{
    // Anything shorter than the header chunk, or without the signature's letters at bytes 1 to 3,
    // yields {0, 0}, which never equals a real icon size. Width and height then sit at bytes 16
    // and 20, after the 8-byte signature and the chunk's length and type.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto at = [&](int i) {
        const unsigned char *b = reinterpret_cast<const unsigned char *>(bytes.data()) + i;
        // Big-endian, as PNG stores them: bytes 00 00 01 00 give 256.
        return b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3];
    };
    return {at(16), at(20)};
}

// The package made once into a scratch folder and unpacked beside it.
class Deb : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // mkdtemp fills in the X's of this writable array in place; dir keeps its own copy of the
        // name, so tmpl may go out of scope.
        char tmpl[] = "/tmp/qzdebXXXXXX";
        dir = mkdtemp(tmpl);
        // cpack's exit status is not checked here; a failed build shows up as no matching package,
        // and the log is then printed below.
        CommandOutput("cd " QZ_BUILDDIR " && cpack -G DEB -B " + dir + " > " + dir +
                      "/cpack.log 2>&1");
        // Any version matches; CommandOutput keeps ls's trailing newline, which must go before the
        // name is used in commands.
        deb = CommandOutput("ls " + dir + "/quibberzap_*_amd64.deb");
        if (!deb.empty()) deb.pop_back(); // the newline
        ASSERT_FALSE(deb.empty()) << ReadBytes(dir + "/cpack.log");
        // The package's files land under dir/root, so the tests read them as files instead of
        // querying dpkg.
        ASSERT_EQ(std::system(("dpkg-deb -x " + deb + " " + dir + "/root").c_str()), 0);
        root = dir + "/root";
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }
    std::string dir, deb, root;
};

} // namespace

TEST_F(Deb, HoldsTheGameItsFilesTheLauncherTheMenuEntryAndTheIcons)
{
    // The game, stripped, and the 53 files it loads.
    EXPECT_TRUE(
        Has(CommandOutput("file -L " + root + "/usr/libexec/quibberzap/quibberzap"), ", stripped"));
    // wc prints the count with a newline, so the expected text carries one too.
    EXPECT_EQ(CommandOutput("ls " + root + "/usr/share/quibberzap/bmp | wc -l"), "14\n");
    EXPECT_EQ(CommandOutput("ls " + root + "/usr/share/quibberzap/sound | wc -l"), "39\n");
    EXPECT_EQ(ReadBytes(root + "/usr/share/quibberzap/bmp/bgimg2.bmp"),
              ReadBytes("bmp/bgimg2.bmp"));

    // The launcher on the PATH, linked from where Debian keeps games.
    const std::string launcher = ReadBytes(root + "/usr/bin/quibberzap");
    EXPECT_TRUE(Has(launcher, "../share/quibberzap")) << launcher;
    EXPECT_TRUE(Has(launcher, "exec ")) << launcher;
    // readlink prints the link's relative target as stored, not a resolved path.
    EXPECT_EQ(CommandOutput("readlink " + root + "/usr/games/quibberzap"), "../bin/quibberzap\n");

    const std::string entry = ReadBytes(root + "/usr/share/applications/quibberzap.desktop");
    for (const char *line : {"Name=QUIBBERZAP", "Exec=quibberzap", "Icon=quibberzap",
                             "Categories=Game;ArcadeGame;", "Type=Application"})
        EXPECT_TRUE(Has(entry, line)) << line;
    for (const int size : {48, 256}) {
        const std::string png =
            ReadBytes(root + "/usr/share/icons/hicolor/" + std::to_string(size) + "x" +
                      std::to_string(size) + "/apps/quibberzap.png");
        EXPECT_EQ(PngSize(png), std::make_pair(size, size));
    }
    EXPECT_FALSE(ReadBytes(root + "/usr/share/doc/quibberzap/copyright").empty());
    EXPECT_FALSE(ReadBytes(root + "/usr/share/man/man6/quibberzap.6.gz").empty());
}

TEST_F(Deb, DependsOnTheLibrariesTheGameLinksAndLintianFindsNoError)
{
    const std::string depends = CommandOutput("dpkg-deb -f " + deb + " Depends");
    for (const char *lib : {"liballegro4.4", "libopenal1", "libsndfile1", "libopenmpt0"})
        EXPECT_TRUE(Has(depends, lib)) << depends;
    const std::string name = deb.substr(deb.rfind('/') + 1);
    // rfind from position 0 finds the prefix only at the start, so 0 means the name begins with
    // it.
    EXPECT_EQ(name.rfind("quibberzap_", 0), 0u);
    EXPECT_EQ(name.substr(name.size() - 10), "_amd64.deb");

    // The content and dependency checks above still count when lintian is missing.
    if (CommandOutput("command -v lintian").empty()) GTEST_SKIP() << "lintian is not installed";
    const int verdict =
        std::system(("lintian --fail-on error " + deb + " > " + dir + "/lintian.log 2>&1").c_str());
    EXPECT_EQ(verdict, 0) << ReadBytes(dir + "/lintian.log");
}
