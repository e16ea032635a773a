// The Windows game from its zip under Wine, left alone, plays its whole script and ends.
#include <gtest/gtest.h>

#include "tests/support/headless.h"
#include "tests/windows/wine_support.h"

// The run is timed from its first picture: before it, Wine itself starts (its server, its
// desktop process, DirectDraw), which takes seconds that belong to Wine, not to the game. Its
// end takes Wine about two seconds too (Esc to exit: 2.1 s here, under 1 s on Linux). On a
// loaded machine Wine's timer thread also falls behind by a few seconds over the two minutes
// (141.2 s once in CI), so the top is set to catch a stalled or half-speed run, not to time it.
TEST(WineRun, EndsByItselfAfterTheVideoAndTheMenu)
{
    StartAllegroOnly();
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    WineFolder run;
    ASSERT_TRUE(run.ok());
    Picture bg = Own(load_bitmap((run.folder() + "/bmp/bgimg2.bmp").c_str(), nullptr));
    ASSERT_TRUE(bg);
    Game *game = run.Start(x.name());
    ASSERT_TRUE(run.Focus(x.name(), 60)) << "no game window to focus\n" << game->Output();
    BITMAP *first =
        WaitForPicture(x.name(), 60, [&bg](BITMAP *shot) { return DesktopShown(shot, bg.get()); });
    const double began = game->SecondsSinceStart();
    ASSERT_NE(first, nullptr) << "no desktop\n" << game->Output();
    destroy_bitmap(first);

    // 2:10 of video, the cursor's last travel (up to about six seconds), 30 menu frames.
    const int code = game->WaitExit(200);
    const double took = game->SecondsSinceStart() - began;
    EXPECT_EQ(code, 0) << game->Output();
    EXPECT_GE(took, 131.0) << "Wine started it in " << began << " s";
    EXPECT_LE(took, 150.0) << "Wine started it in " << began << " s";
}
