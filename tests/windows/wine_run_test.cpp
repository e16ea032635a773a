// The Windows game from its zip under Wine, left alone, plays its whole script and ends.
#include <gtest/gtest.h>

#include "tests/support/headless.h"
#include "tests/windows/wine_support.h"

// The run is timed from its first picture: before it, Wine itself starts (its server, its
// desktop process, DirectDraw), which takes seconds that belong to Wine, not to the game.
TEST(WineRun, EndsByItselfAfterTheVideoAndTheMenu)
{
    StartAllegroOnly();
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    WineFolder run;
    ASSERT_TRUE(run.ok());
    Game *game = run.Start(x.name());
    BITMAP *first = WaitForPicture(x.name(), 30, OpeningCard);
    const double began = game->SecondsSinceStart();
    ASSERT_NE(first, nullptr) << "no opening card\n" << game->Output();
    destroy_bitmap(first);

    // 2:10 of video, the cursor's last travel (up to about six seconds), 30 menu frames.
    const int code = game->WaitExit(200);
    const double took = game->SecondsSinceStart() - began;
    EXPECT_EQ(code, 0) << game->Output();
    EXPECT_GE(took, 131.0) << "Wine started it in " << began << " s";
    EXPECT_LE(took, 139.0) << "Wine started it in " << began << " s";
}
