// The Windows game's sound under Wine, recorded by ALSA's file output: what is heard, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/heard.h"
#include "tests/support/headless.h"
#include "tests/windows/wine_support.h"

namespace
{

// Wine's sound reaches ALSA's default output, here a WAV file with nothing behind it. Wine mixes
// in floats, which the file output would store under a header that says integers, hence the
// conversion on the way. The null device takes whatever it is given at once, so Wine writes the
// mix faster than real time, at a pace of its own: the recording keeps what was played and in
// what order, but not when.
void CaptureTo(const std::string &home, const std::string &wav)
{
    std::ofstream(home + "/.asoundrc")
        << "pcm.!default { type plug; slave { pcm \"capture\"; format S16_LE } }\n"
           "pcm.capture { type file; slave.pcm \"null\"; file \""
        << wav << "\"; format \"wav\" }\n";
}

// Wine's pace also shifts stretches of the recording against each other by up to some tenths of
// a second and spoils some, so a sound is looked for in pieces (ClipAt, MusicHeard), and heard
// when most are found. That tells the narrator's voice from the music and silence, but not
// always one of his clips from another: the clips are told apart by where they are looked for.

// What the recording `wav` holds, looked for with the game's own sounds in `sound`.
void CheckRecording(const std::string &wav, const std::string &sound)
{
    const std::vector<float> mix = ReadMono(wav);
    ASSERT_FALSE(mix.empty()) << "nothing recorded";
    const double length = double(mix.size()) / HEARDRATE;
    // Play began where its music did, which opens with a tune heard nowhere before. The
    // narrator's voice is the same in every clip and some words come back, so each clip is
    // looked for only where it belongs: the first before play, the cue after its start.
    const double playing =
        ClipAt(mix, Opening(RenderModule(sound + "music.xm", 0, 4), 2), 0, length);
    ASSERT_NE(playing, UNHEARD) << "the play music is not in the recording";
    const double first = ClipAt(mix, Opening(ReadMono(sound + "speech1.ogg"), 2), 0, playing);
    EXPECT_NE(first, UNHEARD) << "the narrator's first clip is not heard before play";
    // The intro music, after the first clip has ended, until play began.
    EXPECT_TRUE(
        MusicHeard(mix, RenderModule(sound + "intro.xm", 8.2, 2), std::max(first, 0.0), playing))
        << "the intro music is not heard between the first clip and play";
    const double cue = ClipAt(mix, Opening(ReadMono(sound + "speech2.ogg"), 2), playing, length);
    EXPECT_NE(cue, UNHEARD) << "the cue's clip is not heard after play began";
    std::printf("recorded %.2f s: first clip at %.2f, play music at %.2f, cue at %.2f\n", length,
                first, playing, cue);
}

} // namespace

// The intro music and the narrator's first clip from start-up; after Space the play music, and
// one second into play the first cue's clip.
TEST(WineSound, TheIntroAndTheFirstClipAreHeardAtStartAndTheCueAfterPlayBegan)
{
    StartAllegroOnly();
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    WineFolder run;
    ASSERT_TRUE(run.ok());
    const std::string wav = run.root() + "/out.wav";
    CaptureTo(run.home(), wav);
    Game *game = run.Start(x.name());

    BITMAP *title = WaitForPicture(x.name(), 45, TitleCard);
    ASSERT_NE(title, nullptr) << "no title card\n" << game->Output();
    destroy_bitmap(title);
    Xdo(x.name(), "keydown space");
    BITMAP *play = WaitForPicture(x.name(), 15, Playing);
    Xdo(x.name(), "keyup space");
    ASSERT_NE(play, nullptr) << "Space did not start the game";
    destroy_bitmap(play);
    // The cue's clip starts a second into play; the first half of it is enough to find.
    Sleep(4);
    Xdo(x.name(), "key Escape");
    ASSERT_EQ(game->WaitExit(10), 0) << game->Output();

    CheckRecording(wav, run.folder() + "/sound/");
    // A failed run leaves its recording beside the game, for a listen.
    std::error_code kept;
    if (HasFailure())
        std::filesystem::copy_file(wav, "wine_sound.wav",
                                   std::filesystem::copy_options::overwrite_existing, kept);
}
