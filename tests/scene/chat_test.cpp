// The chat window: its frame-timed script, its sounds, and its taskbar button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sndlayer_record.h"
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

// What the window must show in a frame: how many history lines, and which entry line is
// being typed with how many characters (-1: the entry field is empty).
struct Expected {
    int frame;
    int lines;
    int entry;
    int chars;
};
const Expected script[] = {
    {1, 1, -1, 0},   {30, 1, -1, 0},  {31, 1, 0, 0},   {32, 1, 0, 1},   {33, 1, 0, 1},
    {34, 1, 0, 2},   {92, 1, 0, 31},  {93, 1, 0, 31},  {94, 1, -1, 0},  {95, 2, -1, 0},
    {158, 2, -1, 0}, {159, 3, -1, 0}, {189, 3, 1, 0},  {190, 3, 1, 1},  {206, 3, 1, 9},
    {207, 3, 1, 9},  {208, 3, -1, 0}, {209, 4, -1, 0}, {271, 4, -1, 0}, {272, 4, -1, 0},
};

const int linecolours[4][3] = {{255, 0, 0}, {0, 0, 255}, {255, 0, 0}, {0, 0, 255}};

// The chat window as it must look, drawn independently of the game's code.
void DrawExpected(BITMAP *b, const Expected &e)
{
    // Starts from the bare window picture in the same 406x410 rectangle at (470, 171) that the
    // frame checks compare, so nothing outside it is redrawn here.
    blit(imwindow, b, 0, 0, 470, 171, 406, 410);
    for (int i = 0; i < e.lines; i++)
        textprintf_ex(b, font, 486, 270 + 12 * i,
                      makecol(linecolours[i][0], linecolours[i][1], linecolours[i][2]), -1, "%s",
                      imtext[i]);
    // With chars 0, as at frame 31, substr yields an empty string and nothing visible is drawn,
    // yet the field counts as in use.
    if (e.entry >= 0)
        textprintf_ex(b, font, 486, 531, makecol(0, 0, 0), -1, "%s",
                      std::string(imEntry[e.entry]).substr(0, e.chars).c_str());
}

// Sets the clock to 1:25, when the chat opens in a normal run, and triggers it directly without
// running any ticks. A failed ASSERT here leaves only this helper.
void OpenChat()
{
    curmins = 1;
    cursecs = 25;
    ChatTrigger();
    ASSERT_TRUE(IMing);
}

} // namespace

TEST(Chat, Texts)
{
    EXPECT_STREQ(imtext[0], "Yarv: Hai r u busy?");
    EXPECT_STREQ(imtext[1], "TubGirl55: yes. watching lame youtube video");
    EXPECT_STREQ(imtext[2], "Yarv: Oh ok.  L8r");
    EXPECT_STREQ(imtext[3], "TubGirl55: l8r, yarv.");
    EXPECT_STREQ(imEntry[0], "yes. watching lame youtube video");
    EXPECT_STREQ(imEntry[1], "l8r, yarv.");
}

TEST(Chat, OpensAtOneTwentyFiveOnlyOnce)
{
    StartScene();
    RunToClock(1, 24);
    EXPECT_FALSE(IMing);
    RunToClock(1, 25);
    EXPECT_TRUE(IMing);
    // At opening, the chat's button takes the ad bar slot, and the other slot shows its deselected
    // picture.
    EXPECT_TRUE(SameArea(buffer, adbarx, adbary, imbar, 0, 0, adbarwidth, adbarheight));
    EXPECT_TRUE(SameArea(buffer, iebarx, iebary, iedeselect, 0, 0, adbarwidth, adbarheight));
    // Clearing the flag by hand and running on to 1:40 shows that the 1:25 trigger does not fire a
    // second time.
    IMing = false;
    RunToClock(1, 40);
    EXPECT_FALSE(IMing);
}

TEST(Chat, ScriptFrameByFrame)
{
    StartScene();
    OpenChat();
    // Each checked frame redraws the expected window over this copy of the background, so only the
    // window rectangle needs comparing.
    Picture want = CopyOfBackground();
    std::vector<std::pair<int, std::string>> sounds;
    // Starts past the calls made while opening, so only sounds from DrawChat calls are collected,
    // each tagged with its frame.
    size_t seen = sndcalls.size();
    size_t next = 0;
    for (int frame = 1; frame <= 300; frame++) {
        DrawChat();
        // Each DrawChat call advances imtimer by one, so the loop counter and the script's frame
        // numbers agree.
        ASSERT_EQ(imtimer, frame);
        for (; seen < sndcalls.size(); seen++)
            if (sndcalls[seen].call == "FMOD_System_PlaySound")
                sounds.push_back({frame, sndcalls[seen].path});
        if (next < std::size(script) && script[next].frame == frame) {
            DrawExpected(want.get(), script[next]);
            EXPECT_TRUE(SameRect(buffer, want.get(), 470, 171, 406, 410)) << "frame " << frame;
            next++;
        }
        // The flag that sends the cursor to the close box turns on at frame 272 and stays on.
        EXPECT_EQ(CursorToCloseIM, frame >= 272) << frame;
    }
    // Each sound matches a new history line: receive for the incoming lines at 1 and 159, send for
    // the outgoing lines at 95 and 209.
    const std::vector<std::pair<int, std::string>> wantsounds = {{1, "sound/receive.wav"},
                                                                 {95, "sound/send.wav"},
                                                                 {159, "sound/receive.wav"},
                                                                 {209, "sound/send.wav"}};
    EXPECT_EQ(sounds, wantsounds);
}

TEST(Chat, CursorClosesItAndEverythingIsPutBack)
{
    StartScene();
    Picture before = Own(create_bitmap(screenwidth, screenheight));
    DrawProgressBar();
    // Captured after the progress bar is drawn but before the chat opens, so closing must restore
    // the bar under the window area.
    blit(buffer, before.get(), 0, 0, 0, 0, screenwidth, screenheight);
    OpenChat();
    // One frame before 272, so the next DrawChat turns on CursorToCloseIM.
    imtimer = 271;
    DrawChat();
    ASSERT_TRUE(CursorToCloseIM);
    // From (140, 500) to (861, 183): 63 diagonal steps, then 81 more on x; arrival in the 145th.
    int tick = 0;
    // The bound of 1000 ends the loop if the chat never closes.
    while (IMing && tick < 1000) {
        ChatCloseTravel();
        tick++;
    }
    EXPECT_EQ(tick, 145);
    EXPECT_FALSE(CursorToCloseIM);
    EXPECT_TRUE(SameRect(buffer, before.get(), imwinx, imwiny, imwinwidth, imwinheight));
    // Unlike the window area, both taskbar slots go back to the plain background.
    EXPECT_TRUE(SameRect(buffer, bg, adbarx, adbary, adbarwidth, adbarheight));
    EXPECT_TRUE(SameRect(buffer, bg, iebarx, iebary, adbarwidth, adbarheight));
}

TEST(Chat, OpensOverAnAdAndLosesItsButtonWhenTheAdCloses)
{
    StartScene();
    windowvisible = true;
    windowx = 300;
    windowy = 200;
    // An ad is visible and its bar occupies the slot that the chat's button will take.
    blit(adbar, buffer, 0, 0, adbarx, adbary, adbarwidth, adbarheight);
    OpenChat();
    EXPECT_TRUE(SameArea(buffer, adbarx, adbary, imbar, 0, 0, adbarwidth, adbarheight));
    DrawAd();
    DrawChat();
    // The chat covers the ad where they overlap.
    EXPECT_TRUE(SameArea(buffer, imwinx, imwiny, imwindow, 0, 0, 100, 30));
    HideAd();
    EXPECT_TRUE(IMing);
    // Hiding the ad clears the shared slot although the chat stays open, and the following
    // DrawChat does not paint the button back.
    EXPECT_TRUE(SameRect(buffer, bg, adbarx, adbary, adbarwidth, adbarheight));
    DrawChat();
    EXPECT_TRUE(SameRect(buffer, bg, adbarx, adbary, adbarwidth, adbarheight));
}
