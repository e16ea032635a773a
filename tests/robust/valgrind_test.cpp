// The real program under valgrind's memcheck: a short run with sound and a failed start-up,
// each with no invalid access and no leak outside the system libraries.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "tests/e2e/e2e_support.h"
#include "tests/robust/robust_support.h"
#include "tests/support/files.h"
#include "tests/support/headless.h"

namespace
{

constexpr int VALGRINDERROR = 97;    // valgrind's exit code once it has found anything
constexpr double STARTSECONDS = 300; // memcheck runs the start-up some tens of times slower
constexpr double QUITSECONDS = 120;  // and the shutdown with its leak search

// A copy of the run folder whose "quibberzap" starts the real game under memcheck, with the
// log written beside it.
class MemcheckRun
{
  public:
    MemcheckRun()
    {
        const std::string game = run.path() + "/quibberzap";
        std::rename(game.c_str(), (game + ".real").c_str());
        WriteBytes(game, "#!/bin/sh\n"
                         "exec valgrind --error-exitcode=" +
                             std::to_string(VALGRINDERROR) +
                             " --leak-check=full --show-leak-kinds=definite,indirect,possible"
                             " --errors-for-leak-kinds=definite,indirect,possible"
                             " --num-callers=40"
                             " --gen-suppressions=all --suppressions=" QZ_VALGRIND_SUPP
                             " --log-file=" +
                             log() + " ./quibberzap.real\n");
        chmod(game.c_str(), 0755);
    }
    const std::string &path() const { return run.path(); }
    std::string log() const { return run.path() + "/memcheck.log"; }

    // The verdict line, and the whole log when there is more to see.
    std::string Summary() const
    {
        const std::string text = ReadBytes(log());
        const size_t at = text.find("ERROR SUMMARY:");
        return at == std::string::npos ? "no summary in:\n" + text
                                       : text.substr(at, text.find('\n', at) - at);
    }
    std::string Log() const { return ReadBytes(log()); }

  private:
    ScratchRunDir run;
};

class Memcheck : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(std::system("valgrind --version >/dev/null 2>&1"), 0)
            << "valgrind is missing: tools/setup.sh installs it";
    }
};

} // namespace

// Sounds load and play on OpenAL Soft's null output; after the title card Space starts the
// race and the craft steers a little; then Esc.
TEST_F(Memcheck, AShortRunWithSoundAndARaceIsClean)
{
    StartAllegroOnly();
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    MemcheckRun run;
    Game game(run.path(),
              {"DISPLAY=" + x.name(), "ALSOFT_CONF=" + SoundConfig(run.path(), "null")});
    ASSERT_TRUE(WaitForGameWindow(game, x.name(), STARTSECONDS)) << game.Output() << run.Log();
    Picture player = Own(load_bitmap((RunDir() + "/bmp/player.bmp").c_str(), nullptr));
    ASSERT_TRUE(player);
    // Each key is held until the picture shows it taken: Space until play begins, Right and
    // Down until the craft has left its starting place.
    const struct {
        const char *down, *up;
        std::function<bool(BITMAP *)> taken;
    } steps[] = {
        {"keydown space", "keyup space", Playing},
        {"keydown Right keydown Down", "keyup Right keyup Down",
         [&player](BITMAP *shot) { return Playing(shot) && !CraftAtStart(shot, player.get()); }},
    };
    ASSERT_TRUE(Own(WaitForPicture(x.name(), STARTSECONDS, TitleCard))) << run.Log();
    for (const auto &step : steps) {
        Xdo(x.name(), step.down);
        Picture shot = Own(WaitForPicture(x.name(), STARTSECONDS, step.taken));
        Xdo(x.name(), step.up);
        ASSERT_TRUE(shot) << step.down << " not taken\n" << run.Log();
    }
    ASSERT_TRUE(game.Running()) << game.Output() << run.Log();
    Xdo(x.name(), "key Escape");
    EXPECT_EQ(game.WaitExit(QUITSECONDS), 0) << run.Log();
    EXPECT_EQ(run.Summary().rfind("ERROR SUMMARY: 0 errors", 0), 0u) << run.Log();
}

// The last image is missing: thirteen are loaded and freed again before the game stops.
TEST_F(Memcheck, AFailedStartUpIsClean)
{
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    MemcheckRun run;
    std::remove((run.path() + "/bmp/startmenuselected.bmp").c_str());
    Game game(run.path(), {"DISPLAY=" + x.name()});
    const int code = game.WaitExit(STARTSECONDS);
    EXPECT_NE(code, VALGRINDERROR) << run.Log();
    EXPECT_EQ(code, EXIT_FAILURE) << game.Output();
    EXPECT_NE(game.Output().find("bmp/startmenuselected.bmp"), std::string::npos);
    EXPECT_EQ(run.Summary().rfind("ERROR SUMMARY: 0 errors", 0), 0u) << run.Log();
}
