// Start-up: the order of its steps; the intro music before the first narration clip, the desktop
// painted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sndlayer_record.h"
#include "audio/sound.h"
#include "base/assets.h"
#include "base/backbuf.h"
#include "program/startup.h"
#include "tests/support/headless.h"

namespace
{

std::vector<std::string> ran; // the start-up steps run, in order
bool librarystarts = true;    // what the library step answers

bool Library()
{
    ran.push_back("library");
    return librarystarts;
}
void Sounds()
{
    ran.push_back("sounds");
}
void Keyboard()
{
    ran.push_back("keyboard");
}
void Screen()
{
    ran.push_back("screen");
}
void Pictures()
{
    ran.push_back("pictures");
}
void Desktop()
{
    ran.push_back("desktop");
}
void Clock()
{
    ran.push_back("clock");
}
void Done(const char *) {}

} // namespace

// A sound failure must end the process before the screen mode changes, and the clock must not
// tick before the desktop is painted; without the library nothing else starts.
TEST(StartUp, SoundsBeforeTheScreenModeAndTheClockLast)
{
    const StartupSteps steps{Library, Sounds, Keyboard, Screen, Pictures, Desktop, Clock, Done};
    EXPECT_TRUE(StartUp(steps));
    EXPECT_EQ(ran, (std::vector<std::string>{"library", "sounds", "keyboard", "screen", "pictures",
                                             "desktop", "clock"}));
    ran.clear();
    librarystarts = false;
    EXPECT_FALSE(StartUp(steps));
    EXPECT_EQ(ran, (std::vector<std::string>{"library"}));
}

TEST(StartUp, IntroMusicThenWelcomeClipThenTheWholeDesktop)
{
    StartAllegroOnly();
    ASSERT_TRUE(CreateBuffers());
    ASSERT_EQ(LoadImages(), nullptr);
    screen = create_bitmap(1024, 768);
    init_sound();
    const size_t from = sndcalls.size();

    ShowDesktop();

    std::vector<std::string> plays;
    for (size_t i = from; i < sndcalls.size(); i++)
        if (sndcalls[i].call == "FMOD_System_PlaySound") plays.push_back(sndcalls[i].path);
    EXPECT_EQ(plays, (std::vector<std::string>{"sound/intro.xm", "sound/speech1.ogg"}));
    EXPECT_FLOAT_EQ(SndVolumeOf("sound/intro.xm"), 0.1f);
    EXPECT_FLOAT_EQ(SndVolumeOf("sound/speech1.ogg"), 1.0f);

    // The first frame's copy brings the whole desktop to the screen.
    PresentFrame(screen);
    EXPECT_TRUE(SameBitmap(buffer, bg));
    EXPECT_TRUE(SameBitmap(screen, bg));
}
