// The Windows game from its zip under Wine, left alone, plays its whole script and ends.
#include <gtest/gtest.h>

#include "tests/windows/wine_support.h"

TEST(WineRun, EndsByItselfAfterTheVideoAndTheMenu)
{
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    WineFolder run;
    ASSERT_TRUE(run.ok());
    Game *game = run.Start(x.name());
    // 2:10 of video, the cursor's last travel (up to about six seconds), 30 menu frames.
    const int code = game->WaitExit(200);
    const double took = game->SecondsSinceStart();
    EXPECT_EQ(code, 0) << game->Output();
    EXPECT_GE(took, 131.0);
    EXPECT_LE(took, 139.0);
}
