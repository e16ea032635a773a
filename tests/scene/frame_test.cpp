// The order of one frame: each layer over the one before, the cursor on top, then the copy.
#include <gtest/gtest.h>

#include "scene/ads.h"
#include "scene/chat.h"
#include "scene/cursor.h"
#include "scene/endseq.h"
#include "scene/frame.h"
#include "shell/assets.h"
#include "shell/backbuf.h"
#include "shell/layout.h"
#include "tests/scene/scene_support.h"

TEST(Frame, LayersInOrderAndTheWholePictureReachesTheScreen)
{
    StartScene();
    DoLogic();
    // An ad under the chat window and the start menu, the cursor over all three.
    windowvisible = true;
    adwindowtype = 0;
    windowx = 200;
    windowy = 300;
    IMing = true;
    gameover = true;
    cursorx = 230;
    cursory = 400;
    DrawEverything();

    EXPECT_TRUE(SameBitmap(screen, buffer));
    // The menu over the ad, the chat over the ad, the ad over the video picture.
    EXPECT_EQ(PixelAt(screen, 240, 350), PixelAt(startmenu, 240, 15));
    EXPECT_EQ(PixelAt(screen, 480, 350), PixelAt(imwindow, 10, 179));
    EXPECT_EQ(PixelAt(screen, 300, 500), PixelAt(adwindow1, 100, 200));
    // The cursor over everything.
    for (int y = 0; y < cursorheight; y++)
        for (int x = 0; x < cursorwidth; x++)
            if (!(PixelAt(cursor, x, y) == Rgb{255, 0, 255})) {
                ASSERT_EQ(PixelAt(screen, 230 + x, 400 + y), PixelAt(cursor, x, y));
            }
}

TEST(Frame, OnlyWhatChangedIsCopiedYetTheScreenMatchesTheBuffer)
{
    StartScene();
    for (int i = 0; i < 200; i++) {
        DoLogic();
        if (i == 50) {
            windowvisible = true;
            windowx = 500;
            windowy = 400;
        }
        DrawEverything();
        ASSERT_TRUE(SameBitmap(screen, buffer)) << "frame " << i;
    }
}
