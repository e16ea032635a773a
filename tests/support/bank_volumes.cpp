// The banks' volumes heard in a recorded mix, for the tests of every real sound layer.
#include "tests/support/bank_volumes.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <thread>

#include "audio/sndlayer.h"
#include "audio/sound.h"
#include "tests/support/files.h"

// The banks' module state, read here to play their sounds at full volume for reference.
extern SndSystem *fmod_system;
extern SndSound *fmod_sound[SOUNDCOUNT];
extern SndSound *fmod_music[MUSICCOUNT];
extern SndSound *fmod_narration[NARRATIONCOUNT];

constexpr int PLAYMS = 300;      // each measured stretch
constexpr int GAPMS = 200;       // silence between stretches
constexpr double MAXHEARD = 0.6; // longer than this, the stop did not cut the sound short

static void Hold(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void WriteFirstSoundOfEachBank()
{
    WriteTone("sound/explode.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1.0);
    WriteBytes("sound/intro.xm", TinyXm(16));
    WriteTone("sound/speech1.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1.0);
}

// The sound through the layer at full volume, then through its bank's own play and stop.
static void FullThenBank(SndSound *sound, void (*play)(int), void (*stop)())
{
    ASSERT_NE(sound, nullptr);
    const SndChannel ch = PlayAnywhere(fmod_system, sound);
    Hold(PLAYMS);
    FMOD_Channel_Stop(ch);
    Hold(GAPMS);
    play(0);
    Hold(PLAYMS);
    stop();
    Hold(GAPMS);
}

void PlayEachBankFullThenAtItsVolume()
{
    FullThenBank(fmod_sound[0], play_effect, stop_effects);
    FullThenBank(fmod_music[0], play_music, stop_music);
    FullThenBank(fmod_narration[0], play_narration, stop_narration);
}

void ExpectEachBankAtItsVolume(const std::vector<Stretch> &s)
{
    ASSERT_EQ(s.size(), 6u) << "three sounds, each at full volume and at its bank's";
    const double expected[] = {0.3, 0.1, 1.0};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(s[2 * i + 1].rms / s[2 * i].rms, expected[i], expected[i] * 0.15);
        for (int j = 2 * i; j < 2 * i + 2; j++)
            EXPECT_LT(s[j].end - s[j].start, MAXHEARD) << "the stop cut the sound short";
    }
}
