// Pop-up ads: when they may open, where, and what closing one puts back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "base/assets.h"
#include "base/backbuf.h"
#include "base/layout.h"
#include "scene/ads.h"
#include "scene/chat.h"
#include "scene/cursor.h"
#include "scene/playerbar.h"
#include "tests/scene/scene_support.h"

namespace
{

// A seed whose first draw opens an ad.
unsigned SeedThatOpens()
{
    for (unsigned s = 1;; s++) {
        srand(s);
        if (rand() % 10 == 0) return s;
    }
}

} // namespace

TEST(Ads, OnlyBetweenOneSecondAndOneFifty)
{
    StartScene();
    srand(7);
    // Each video second of a run, many times over: record the seconds that ever opened one.
    std::vector<int> opened;
    for (int t = 1; t <= 130; t++) {
        curmins = t / 60;
        cursecs = t % 60;
        bool any = false;
        for (int i = 0; i < 300; i++) {
            windowvisible = false;
            AdTrigger();
            any |= windowvisible;
        }
        if (any) opened.push_back(t);
    }
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.front(), 1);
    EXPECT_EQ(opened.back(), 110);
    EXPECT_EQ(opened.size(), 110u);
}

// The chance is drawn in every video second to the end, in ad time or not, so that the draws
// after it do not depend on the clock; only an open window skips it.
TEST(Ads, OneDrawEachSecondUnlessAWindowIsOpen)
{
    struct Case {
        int mins, secs;
        bool chat, ad;
        int draws;
    };
    const Case cases[] = {
        {0, 30, false, false, 1}, {1, 50, false, false, 1}, {1, 51, false, false, 1},
        {2, 10, false, false, 1}, {0, 30, true, false, 0},  {0, 30, false, true, 0},
    };
    StartScene();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.mins << ":" << c.secs << " chat " << c.chat << " ad " << c.ad);
        // A seed whose first draw opens nothing, so no more draws follow in that second.
        unsigned seed = 1;
        for (;; seed++) {
            srand(seed);
            if (rand() % 10 != 0) break;
        }
        srand(seed);
        for (int i = 0; i < c.draws; i++)
            rand();
        const int next = rand();
        srand(seed);
        curmins = c.mins;
        cursecs = c.secs;
        IMing = c.chat;
        windowvisible = c.ad;
        AdTrigger();
        EXPECT_EQ(windowvisible, c.ad);
        EXPECT_EQ(rand(), next);
    }
}

TEST(Ads, NoneAtStartOrInTheChatSecond)
{
    StartScene();
    // The first chance comes with the first video second, 0:01.
    srand(SeedThatOpens());
    TicksOnly(29);
    EXPECT_FALSE(windowvisible);
    TicksOnly(1);
    EXPECT_TRUE(windowvisible);
    RunToClock(1, 24);
    windowvisible = false; // whatever the run opened, close it without the cursor
    for (unsigned s = 1; s < 200; s++) {
        // The chat opens at 1:25 before the ad trigger of that second looks.
        srand(s);
        haveIMed = IMing = false;
        curmins = 1;
        cursecs = 24;
        gamet = (60 + 24) * 30;
        TicksOnly(30);
        ASSERT_TRUE(IMing);
        ASSERT_FALSE(windowvisible) << "seed " << s;
    }
}

TEST(Ads, FixedSeedFixesTypePlaceAndOrderOfDraws)
{
    StartScene();
    const unsigned seed = SeedThatOpens();
    srand(seed);
    rand();
    const int type = rand() % 2, x = rand() % 715, y = rand() % 547;
    srand(seed);
    curmins = 0;
    cursecs = 5;
    AdTrigger();
    ASSERT_TRUE(windowvisible);
    EXPECT_EQ(adwindowtype, type);
    EXPECT_EQ(windowx, x);
    EXPECT_EQ(windowy, y);
    EXPECT_TRUE(SameArea(buffer, adbarx, adbary, adbar, 0, 0, adbarwidth, adbarheight));
    DrawAd();
    EXPECT_TRUE(SameArea(buffer, x, y, type == 0 ? adwindow1 : adwindow2, 0, 0,
                         std::min(windowwidth, screenwidth - x), std::min(windowheight, 768 - y)));
}

TEST(Ads, ClosingRestoresBackgroundSlotAndBar)
{
    StartScene();
    progressbarpos = 40;
    curloaded = 130;
    DrawProgressBar();
    Picture before = Own(create_bitmap(screenwidth, screenheight));
    blit(buffer, before.get(), 0, 0, 0, 0, screenwidth, screenheight);

    // Over the player bar and the taskbar slot.
    windowvisible = true;
    windowx = 400;
    windowy = 500;
    blit(adbar, buffer, 0, 0, adbarx, adbary, adbarwidth, adbarheight);
    DrawAd();
    HideAd();
    EXPECT_FALSE(windowvisible);
    EXPECT_TRUE(SameBitmap(buffer, before.get()));
}

TEST(Ads, CursorClosesTheAdOnArrival)
{
    StartScene();
    windowvisible = true;
    windowx = 700; // close box at (1086, 511), off the screen
    windowy = 500;
    int tick = 0;
    while (windowvisible && tick < 1000) {
        TicksWithFrames(1);
        tick++;
    }
    EXPECT_EQ(tick, 190);
    EXPECT_EQ(cursorx, 1085);
    EXPECT_EQ(cursory, 510);
}
