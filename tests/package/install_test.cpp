// A staged installation, as `make install` with DESTDIR lays it out, started through its
// launcher from the root folder: the launcher must find the game and its files by itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/e2e_support.h"
#include "tests/support/headless.h"

namespace
{

// A scratch folder holding an installation under /usr; removed at the end.
class StagedInstall
{
  public:
    StagedInstall()
    {
        char tmpl[] = "/tmp/qzstageXXXXXX";
        dir = mkdtemp(tmpl);
        const std::string cmd = "DESTDIR=" + dir +
                                " cmake --install " QZ_BUILDDIR " --prefix /usr > " + dir +
                                ".log 2>&1";
        installed = std::system(cmd.c_str()) == 0;
    }
    ~StagedInstall() { std::system(("rm -rf " + dir + " " + dir + ".log").c_str()); }
    std::string dir;
    bool installed = false;
};

} // namespace

TEST(Install, TheLauncherStartsTheGameFromTheRootFolder)
{
    StartAllegroOnly();
    StagedInstall stage;
    ASSERT_TRUE(stage.installed) << "see " << stage.dir << ".log";
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    WaveOutput sound;
    Game game("/", sound.GameEnv(x.name()), {stage.dir + "/usr/bin/quibberzap"});

    // The desktop is up: its corners, away from where ads open, are the background's.
    Picture shot = Own(WaitForPicture(x.name(), 30, OpeningCard));
    ASSERT_TRUE(shot) << "no opening card\n" << game.Output();
    Picture bg = Own(load_bitmap("bmp/bgimg2.bmp", nullptr));
    ASSERT_TRUE(shot && bg);
    for (const auto &c : {std::pair{8, 8}, std::pair{8, 700}})
        EXPECT_EQ(PixelAt(shot.get(), c.first, c.second), PixelAt(bg.get(), c.first, c.second));

    Xdo(x.name(), "key Escape");
    EXPECT_EQ(game.WaitExit(5), 0) << game.Output();
    EXPECT_TRUE(sound.Finished()) << "the sound system was not released";
}
