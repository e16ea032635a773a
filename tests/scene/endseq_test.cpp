// The end of the video: sound stops, the cursor goes to the start button, the menu, the exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sndlayer_record.h"
#include "audio/sound.h"
#include "base/assets.h"
#include "base/backbuf.h"
#include "base/layout.h"
#include "scene/chat.h"
#include "scene/cursor.h"
#include "scene/endseq.h"
#include "scene/playerbar.h"
#include "scene/tickframe.h"
#include "tests/scene/scene_support.h"

TEST(End, SoundStopsMusicThenEffectsThenNarration)
{
    StartScene();
    RunToClock(2, 9);
    play_music(1);
    play_effect(0);
    play_narration(5);
    const size_t from = sndcalls.size();
    TicksOnly(30);
    ASSERT_TRUE(gameover);
    std::vector<std::string> silenced;
    for (size_t i = from; i < sndcalls.size(); i++)
        if (sndcalls[i].call == "FMOD_Channel_Stop" && sndcalls[i].live)
            silenced.push_back(sndcalls[i].path);
    const std::vector<std::string> want = {"sound/music.xm", "sound/explode.wav",
                                           "sound/speech6.ogg"};
    EXPECT_EQ(silenced, want);
}

// On its way the cursor crosses the full player bar; what its erase cuts out is painted back.
TEST(End, TravelFromTheChatCloseBoxArrivesInTick167)
{
    StartScene();
    gameover = MovingMouseToStartButton = true;
    progressbarpos = curloaded = progressbarmax;
    DrawProgressBar();
    Picture bar = Own(create_bitmap(screenwidth, screenheight));
    blit(buffer, bar.get(), 0, 0, 0, 0, screenwidth, screenheight);
    cursorx = 861;
    cursory = 183;
    int tick = 0;
    while (MovingMouseToStartButton && tick < 1000) {
        DoLogic();
        tick++;
    }
    EXPECT_EQ(tick, 167);
    EXPECT_EQ(cursorx, 31);
    EXPECT_EQ(cursory, 753);
    EXPECT_TRUE(SameRect(buffer, bar.get(), progresstopleftx, buttony,
                         progressbottomrightx - progresstopleftx, buttonheight));
}

TEST(End, MenuShowsThirtyFramesThenTheRunEnds)
{
    StartScene();
    gameover = true;
    cursorx = 31;
    cursory = 753;
    MovingMouseToStartButton = true;
    int plain = 0, selected = 0;
    // The loop's own test decides when to stop; count what each frame showed.
    for (int pass = 0; pass < 100 && !RunIsOver(); pass++) {
        DoLogic();
        DrawEverything();
        if (endtimer == 0) continue;
        // Below the cursor, the menu's lower part shows which picture was drawn.
        if (SameArea(screen, 0, 335, startmenu, 0, 0, 255, 418))
            plain++;
        else if (SameArea(screen, 0, 335, startmenuselected, 0, 0, 255, 418))
            selected++;
    }
    EXPECT_EQ(plain, 14);
    EXPECT_EQ(selected, 16);
    EXPECT_EQ(endtimer, 30);
    EXPECT_TRUE(RunIsOver());
}
