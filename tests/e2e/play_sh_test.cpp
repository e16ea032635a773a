// ./play.sh as a newcomer runs it: from a fresh copy of the sources it builds the game with its
// pictures and sounds, none of the tests, says what it is doing, and plays.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "tests/e2e/e2e_support.h"
#include "tests/support/headless.h"

namespace
{

constexpr double BUILDSECONDS = 540; // a whole build of the game on a busy two-core machine

bool Exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The files a clone of this tree would hold, with any changes not yet committed, copied into a
// fresh folder: what a newcomer has after `git clone`.
std::string FreshCopy()
{
    char tmpl[] = "/tmp/qz play sh XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    // A file deleted but not yet committed is passed over.
    const std::string copy = "cd '" QZ_SOURCEDIR "' && git ls-files -z --cached --others "
                             "--exclude-standard | tar -c --null -T - --ignore-failed-read "
                             "2>/dev/null | tar -x -C '" +
                             dir + "'";
    EXPECT_EQ(std::system(copy.c_str()), 0) << copy;
    return dir;
}

} // namespace

TEST(PlaySh, FromAFreshCopyBuildsOnlyTheGameAndPlays)
{
    StartAllegroOnly();
    const std::string tree = FreshCopy();
    ASSERT_TRUE(Exists(tree + "/play.sh"));
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    WaveOutput sound;
    std::vector<std::string> env = sound.GameEnv(x.name());
    env.insert(env.end(), {"QZ_BUILD=", "QZ_CMAKE_ARGS=", "QZ_TARGETS="});
    Game game(tree, env, {tree + "/play.sh"});

    Picture shot = Own(WaitForPicture(x.name(), BUILDSECONDS, TitleCard));
    ASSERT_NE(shot, nullptr) << "no title card\n" << game.Output();
    // For the figure the README gives; the test asks only that it comes.
    std::printf("the title card showed %.1f s after ./play.sh\n", game.SecondsSinceStart());
    Xdo(x.name(), "key Escape");
    EXPECT_EQ(game.WaitExit(30), 0) << game.Output();

    const std::string said = game.Output();
    for (const char *step : {"== Building the pictures", "== Building the sounds",
                             "== Building the game", "== Playing"})
        EXPECT_NE(said.find(step), std::string::npos) << step << " not said:\n" << said;
    EXPECT_TRUE(Exists(tree + "/build/quibberzap"));
    EXPECT_FALSE(Exists(tree + "/build/tests")) << "the tests were configured or built";
    EXPECT_FALSE(Exists(tree + "/build/CTestTestfile.cmake"));
    std::system(("rm -rf '" + tree + "'").c_str());
}
