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

// Wine's pace also shifts stretches of the recording against each other by a few tenths of a
// second and spoils some, so a sound is looked for in pieces: it is heard when most of its
// pieces are found, each where the others say the sound began.
constexpr double PIECE = 0.5;   // seconds
constexpr int PIECES = 4;       // the first PIECES * PIECE seconds of the sound
constexpr int PIECESNEEDED = 3; // found alike and in place
constexpr double ALIKE = 0.25;  // likeness of a found piece: 0.25 to 0.7 here
constexpr double INPLACE = 0.5; // seconds a piece may lie from the sound's start as found
constexpr double UNHEARD = -1;  // the start of a sound not heard

// Where the sound began in the recording, from `from` on, by the median of its pieces' starts;
// UNHEARD when too few pieces agree.
double HeardAt(const std::vector<float> &mix, const std::vector<float> &sound, double from = 0)
{
    const double length = double(mix.size()) / HEARDRATE;
    const size_t piece = size_t(PIECE * HEARDRATE);
    std::vector<double> starts;
    for (int k = 0; k < PIECES && (k + 1) * piece <= sound.size(); k++) {
        const std::vector<float> part(sound.begin() + k * piece, sound.begin() + (k + 1) * piece);
        const Match m = Search(mix, part, from, length);
        if (m.likeness > ALIKE) starts.push_back(m.at - k * PIECE);
    }
    if (starts.empty()) return UNHEARD;
    std::sort(starts.begin(), starts.end());
    const double median = starts[starts.size() / 2];
    const auto inplace = std::count_if(starts.begin(), starts.end(), [median](double t) {
        return std::fabs(t - median) <= INPLACE;
    });
    return inplace >= PIECESNEEDED ? median : UNHEARD;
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

    const std::vector<float> mix = ReadMono(wav);
    ASSERT_FALSE(mix.empty()) << "nothing recorded\n" << game->Output();
    const std::string sound = run.folder() + "/sound/";
    const double first = HeardAt(mix, Opening(ReadMono(sound + "speech1.ogg"), 2));
    const double intro = HeardAt(mix, RenderModule(sound + "intro.xm", 8.2, 2));
    const double playing = HeardAt(mix, Opening(RenderModule(sound + "music.xm", 0, 4), 2));
    // The narrator's voice is the same in every clip, and some words come back: the cue is
    // looked for only where it should be, once play began.
    const double cue = playing == UNHEARD
                           ? UNHEARD
                           : HeardAt(mix, Opening(ReadMono(sound + "speech2.ogg"), 2), playing);
    std::printf("recorded %.2f s: first clip at %.2f, intro music at %.2f, play music at %.2f, "
                "cue at %.2f\n",
                double(mix.size()) / HEARDRATE, first, intro, playing, cue);

    EXPECT_NE(first, UNHEARD) << "the narrator's first clip is not in the recording";
    EXPECT_NE(intro, UNHEARD) << "the intro music is not in the recording";
    EXPECT_NE(playing, UNHEARD) << "the play music is not in the recording";
    EXPECT_NE(cue, UNHEARD) << "the cue's clip is not in the recording";
    // In order: the clip with the start, the intro music going on after it, then play.
    EXPECT_LT(first, intro);
    EXPECT_LT(intro, playing);
    EXPECT_LT(playing, cue);
    // A failed run leaves its recording beside the game, for a listen.
    std::error_code kept;
    if (HasFailure())
        std::filesystem::copy_file(wav, "wine_sound.wav",
                                   std::filesystem::copy_options::overwrite_existing, kept);
}
