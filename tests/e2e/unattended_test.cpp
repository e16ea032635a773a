// The real program left alone plays its whole script and ends by itself.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"

TEST(Unattended, EndsByItselfAfterTheVideoAndTheMenu)
{
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    Game game(RunDir(), {"DISPLAY=" + x.name()});
    // 2:10 of video, the cursor's last travel (up to about six seconds), 30 menu frames.
    const int code = game.WaitExit(200);
    const double took = game.SecondsSinceStart();
    EXPECT_EQ(code, 0) << game.Output();
    EXPECT_GE(took, 131.0);
    EXPECT_LE(took, 139.0);
}
