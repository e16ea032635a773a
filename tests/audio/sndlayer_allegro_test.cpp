// Our sound layer on Allegro's digital sound: the banks on it, measured in the mix it outputs.
#include <allegro.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "audio/sndlayer.h"
#include "audio/sound.h"
#include "tests/support/bank_volumes.h"
#include "tests/support/display.h"
#include "tests/support/files.h"
#include "tests/support/sounds.h"

// The banks' slots, read here to see which sounds loaded.
extern SndSound *fmod_sound[SOUNDCOUNT];
extern SndSound *fmod_music[MUSICCOUNT];

namespace
{

namespace fs = std::filesystem;

constexpr double TONERMS = 0.5 / M_SQRT2; // WriteTone's sine, played as recorded
constexpr int PLAYMS = 300;               // each measured stretch
constexpr int GAPMS = 200;                // silence between stretches

void Hold(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// ALSA's default output as a WAV file, converted to signed samples on the way: Allegro sends
// unsigned ones, which the file output would store under a header that says signed.
std::string CaptureTo(const fs::path &wav)
{
    return "pcm.!default { type plug; slave { pcm \"capture\"; format S16_LE } }\n"
           "pcm.capture { type file; slave.pcm \"null\"; file \"" +
           wav.string() + "\"; format \"wav\" }\n";
}

// Each case in a folder that is also its HOME, where ALSA and Allegro find their settings, with
// a display of its own: on Linux, Allegro loads its sound drivers and starts the thread that
// mixes only under its X11 system driver.
class Mix : public testing::Test
{
  protected:
    VirtualDisplay display;
    fs::path dir, out;

    void SetUp() override
    {
        ASSERT_TRUE(display.ok());
        char name[] = "/tmp/qzallegro-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        out = dir / "out.wav";
        setenv("DISPLAY", display.name().c_str(), 1);
        setenv("HOME", dir.c_str(), 1);
        // The null device takes every period at once, so the mix is paced only by Allegro's
        // ALSA driver, which writes one period each pass of its 10 ms background loop: periods
        // of 441 frames make the recording run in about real time.
        WriteBytes(dir / ".allegrorc", "[sound]\nalsa_fragsize = 441\n");
        WriteBytes(dir / ".asoundrc", CaptureTo(out));
        ASSERT_EQ(chdir(dir.c_str()), 0);
        fs::create_directory("sound");
    }

    // Allegro lets go of the display before its server stops with the fixture.
    void TearDown() override
    {
        allegro_exit();
        if (!HasFailure())
            fs::remove_all(dir);
        else
            printf("files kept in %s\n", dir.c_str());
    }

    void StartAllegro() { ASSERT_EQ(install_allegro(SYSTEM_AUTODETECT, &errno, atexit), 0); }

    std::vector<Stretch> Recorded(double *length = nullptr)
    {
        int rate = 0;
        double seconds = 0;
        std::vector<Stretch> s = Stretches(out, &rate, &seconds);
        if (length) *length = seconds;
        return s;
    }
};

// A system of its own on the captured output, for the layer's calls one by one.
class Voices : public Mix
{
  protected:
    SndSystem *sys = nullptr;

    void Open(int channels)
    {
        StartAllegro();
        ASSERT_EQ(FMOD_System_Create(&sys), SND_OK);
        ASSERT_EQ(FMOD_System_Init(sys, channels, 0, nullptr), SND_OK);
    }

    // Closes the output, which finishes the recording.
    void Close()
    {
        EXPECT_EQ(FMOD_System_Release(sys), SND_OK);
        sys = nullptr;
    }

    void TearDown() override
    {
        if (sys) Close();
        Mix::TearDown();
    }

    // A tone of `seconds`, written and loaded.
    SndSound *Load(const char *name, double seconds, unsigned mode = SND_LOOP_OFF)
    {
        WriteTone(name, SF_FORMAT_WAV | SF_FORMAT_PCM_16, seconds);
        return LoadSound(sys, name, mode);
    }

    SndChannel Play(SndSound *s) { return PlayAnywhere(sys, s); }
};

// The banks ask for 100 channels, more than Allegro's mixer has: the pool is what it grants,
// and every voice of it plays until the pool is full.
TEST_F(Voices, PoolIsWhatTheMixerGrantsAndEveryVoiceOfItPlays)
{
    Open(100);
    SndSound *tone = Load("long.wav", 5.0);
    std::vector<SndChannel> channels;
    SndChannel ch;
    while (FMOD_System_PlaySound(sys, SND_CHANNEL_FREE, tone, false, &ch) == SND_OK) {
        ASSERT_EQ(ch.voice, (int)channels.size()) << "the lowest free voice";
        channels.push_back(ch);
    }
    EXPECT_EQ(channels.size(), (size_t)DIGI_VOICES);
    EXPECT_EQ(FMOD_System_PlaySound(sys, SND_CHANNEL_FREE, tone, false, &ch), SND_ERR_NO_CHANNEL);
    EXPECT_EQ(ch.voice, -1) << "a failed play leaves an empty handle";
    EXPECT_EQ(FMOD_System_PlaySound(sys, DIGI_VOICES, tone, false, nullptr), SND_ERR_INVALID_PARAM);

    EXPECT_EQ(FMOD_Channel_Stop(channels[7]), SND_OK);
    EXPECT_EQ(Play(tone).voice, 7);
}

// Every play bumps its voice's generation, so a handle kept past its sound's end reaches
// neither the volume nor the stop of the next sound on that voice: that one is heard whole.
TEST_F(Voices, StaleHandleNeverReachesTheSoundThatReusedItsVoice)
{
    Open(4);
    SndSound *blip = Load("blip.wav", 0.1);
    SndSound *tone = Load("tone.wav", 0.6);
    const SndChannel old = Play(blip);
    Hold(GAPMS);
    EXPECT_EQ(FMOD_Channel_Stop(old), SND_OK) << "stopping an ended channel is harmless";
    const SndChannel fresh = Play(tone);
    ASSERT_EQ(fresh.voice, old.voice) << "the blip has ended, its voice is free";
    EXPECT_NE(FMOD_Channel_SetVolume(old, 0.0f), SND_OK);
    EXPECT_NE(FMOD_Channel_Stop(old), SND_OK);
    Hold(1000);
    Close();

    const std::vector<Stretch> s = Recorded();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_NEAR(s[1].end - s[1].start, 0.6, 0.1) << "the tone played out, unstopped";
    EXPECT_NEAR(s[1].rms, TONERMS, TONERMS * 0.1) << "at full volume, as recorded";
}

// Allegro takes the voices of a SAMPLE that is destroyed; the pool must not be left holding
// them, or the next sound on that voice would start in silence.
TEST_F(Voices, ReleasingAPlayingSoundSilencesItAndItsVoicePlaysTheNextSound)
{
    Open(4);
    SndSound *loop = Load("loop.wav", 0.05, SND_LOOP_NORMAL);
    const SndChannel looping = Play(loop);
    Hold(PLAYMS);
    EXPECT_EQ(Play(loop).voice, 1) << "the loop still holds voice 0";
    EXPECT_EQ(FMOD_Sound_Release(loop), SND_OK);
    EXPECT_NE(FMOD_Channel_Stop(looping), SND_OK) << "the release ended the channel";
    Hold(GAPMS);

    SndSound *tone = Load("tone.wav", 0.5);
    EXPECT_EQ(Play(tone).voice, 0);
    Hold(1000);
    Close();

    const std::vector<Stretch> s = Recorded();
    ASSERT_EQ(s.size(), 2u) << "the loops, a silence, the tone";
    EXPECT_NEAR(s[0].end - s[0].start, PLAYMS / 1000.0, 0.15);
    EXPECT_NEAR(s[1].end - s[1].start, 0.5, 0.1);
    EXPECT_NEAR(s[1].rms, TONERMS, TONERMS * 0.1) << "the tone sounds as recorded";
}

TEST_F(Voices, EmptyHandlesMissingFilesAndBadArgumentsAreRefusedHarmlessly)
{
    Open(2);
    SndSound *tone = Load("tone.wav", 2.0);
    SndSound *missing = tone;
    EXPECT_EQ(FMOD_System_CreateSound(sys, "missing.wav", SND_DEFAULT, nullptr, &missing),
              SND_ERR_FILE);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(FMOD_System_PlaySound(sys, SND_CHANNEL_FREE, missing, false, nullptr),
              SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_Sound_Release(missing), SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_Channel_Stop(SndChannel()), SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_Channel_SetVolume(SndChannel(), 0.5f), SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_Channel_Stop(SndChannel{sys, 7, 1}), SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_System_PlaySound(sys, SND_CHANNEL_FREE, tone, true, nullptr),
              SND_ERR_INVALID_PARAM);

    const SndChannel ch = Play(tone);
    EXPECT_EQ(FMOD_Channel_SetVolume(ch, -0.1f), SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_Channel_SetVolume(ch, NAN), SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_System_Init(sys, 2, 0, nullptr), SND_ERR_INVALID_PARAM) << "already running";
    SndSystem *second = nullptr;
    ASSERT_EQ(FMOD_System_Create(&second), SND_OK);
    EXPECT_EQ(FMOD_System_Init(second, 2, 0, nullptr), SND_ERR_OUTPUT_INIT)
        << "Allegro has one digital output, and it is taken";
    EXPECT_EQ(FMOD_System_Release(second), SND_OK);
}

TEST_F(Mix, BanksPlayEachSoundAtItsVolumeAndStopsCutThemShort)
{
    WriteFirstSoundOfEachBank();
    StartAllegro();
    init_sound();
    PlayEachBankFullThenAtItsVolume();
    release_sound();

    const std::vector<Stretch> s = Recorded();
    ExpectEachBankAtItsVolume(s);
    ASSERT_FALSE(s.empty());
    EXPECT_NEAR(s[0].rms, TONERMS, TONERMS * 0.1) << "full volume plays as recorded";
}

// A slot whose file is missing stays silent, and the bank's other sounds play on.
TEST_F(Mix, MusicLoopsPastItsEndAndAMissingFileLeavesASilentSlot)
{
    constexpr int rows = 4;
    WriteBytes("sound/intro.xm", TinyXm(rows));
    StartAllegro();
    init_sound();
    EXPECT_EQ(fmod_music[1], nullptr);
    play_music(0);
    Hold(1300);
    play_music(1);
    Hold(400);
    release_sound();

    double length = 0;
    const std::vector<Stretch> s = Recorded(&length);
    ASSERT_EQ(s.size(), 1u) << "one unbroken stretch across the loop points";
    EXPECT_GT(s[0].end - s[0].start, 2.2 * rows * XMROWSECONDS);
    EXPECT_GT(length - s[0].end, 0.3) << "the missing track stopped the intro and is silent";
}

TEST_F(Mix, SoftwareFormatRateBecomesTheMixingRate)
{
    StartAllegro();
    EXPECT_EQ(RecordedRateAfterSoftwareFormat(48000, out), 48000);
}

// No sound card, or no Allegro yet: the init fails with a code the banks pass over, start-up
// goes on without a word, and every later call is refused without harm.
TEST_F(Mix, WithoutAnOutputTheGameRunsSilently)
{
    WriteBytes(dir / ".asoundrc", "pcm.!default { type hw; card 99 }\n");
    WriteTone("sound/explode.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.1);
    SndSystem *sys = nullptr;
    ASSERT_EQ(FMOD_System_Create(&sys), SND_OK);
    EXPECT_EQ(FMOD_System_Init(sys, 100, 0, nullptr), SND_ERR_OUTPUT_INIT) << "before Allegro";
    StartAllegro();
    EXPECT_EQ(FMOD_System_Init(sys, 100, 0, nullptr), SND_ERR_OUTPUT_INIT) << "no device";
    // The system is mute: sounds are made from their headers alone, measured, never played.
    SndSound *s = nullptr;
    ASSERT_EQ(FMOD_System_CreateSound(sys, "sound/explode.wav", 0, nullptr, &s), SND_OK);
    unsigned ms = 0;
    EXPECT_EQ(FMOD_Sound_GetLength(s, &ms, SND_TIMEUNIT_MS), SND_OK);
    EXPECT_EQ(ms, 100u);
    SndChannel ch;
    EXPECT_EQ(FMOD_System_PlaySound(sys, SND_CHANNEL_FREE, s, false, &ch), SND_ERR_NOT_READY);
    EXPECT_NE(FMOD_Channel_Stop(ch), SND_OK);
    EXPECT_EQ(FMOD_System_Release(sys), SND_OK) << "frees the sound with it";

    testing::internal::CaptureStdout();
    init_sound();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(fmod_sound[0], nullptr) << "measured, though it cannot play";
    EXPECT_EQ(fmod_sound[1], nullptr) << "no such file";
    play_music(0);
    play_narration(0);
    play_effect(0);
    stop_music();
    stop_effects();
    stop_narration();
    release_sound();
    EXPECT_FALSE(fs::exists(out));
}

} // namespace
