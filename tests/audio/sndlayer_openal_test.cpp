// Our sound layer on OpenAL Soft: decoding, voices and handles, no device, and measured output.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "audio/decode.h"
#include "audio/sndlayer.h"
#include "audio/sound.h"
#include "tests/support/bank_volumes.h"
#include "tests/support/files.h"
#include "tests/support/sounds.h"
#include "tests/support/spectrum.h"

// The banks' module state, read here to play their sounds at full volume for reference.
extern SndSystem *fmod_system;
extern SndSound *fmod_sound[SOUNDCOUNT];
extern SndSound *fmod_music[MUSICCOUNT];

// libvorbis keeps its stream info when libsndfile gives up on a cut Ogg file; ours is freed.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:vorbis_info_init\n";
}

namespace
{

namespace fs = std::filesystem;

void Hold(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A folder of its own for each test, with OpenAL Soft configured before anything opens it.
// OpenAL Soft reads its configuration once per process, so each case needs a process of its
// own, as ctest gives it; run by hand, the binary takes one --gtest_filter case at a time.
class Layer : public testing::Test
{
  protected:
    fs::path dir;

    void SetUp() override
    {
        char name[] = "/tmp/qzaudio-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }

    void TearDown() override
    {
        if (!HasFailure())
            fs::remove_all(dir);
        else
            printf("files kept in %s\n", dir.c_str());
    }

    void Configure(const std::string &conf)
    {
        WriteBytes(dir / "alsoft.conf", conf);
        setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    }

    fs::path Tone(const char *name, int format, double seconds)
    {
        WriteTone(dir / name, format, seconds);
        return dir / name;
    }
};

// A system on OpenAL Soft's null output, which mixes in real time and plays to nowhere.
class Voices : public Layer
{
  protected:
    SndSystem *sys = nullptr;

    void Open(int channels)
    {
        Configure("[general]\ndrivers=null\n");
        ASSERT_EQ(FMOD_System_Create(&sys), SND_OK);
        ASSERT_EQ(FMOD_System_Init(sys, channels, 0, nullptr), SND_OK);
    }

    void TearDown() override
    {
        if (sys) {
            EXPECT_EQ(FMOD_System_Release(sys), SND_OK);
        }
        Layer::TearDown();
    }

    SndSound *Load(const fs::path &path, unsigned mode = SND_LOOP_OFF)
    {
        return LoadSound(sys, path, mode);
    }

    SndChannel Play(SndSound *s) { return PlayAnywhere(sys, s); }
};

TEST_F(Voices, DecodesWavOggAndXmAndRefusesBrokenFiles)
{
    Open(4);
    Tone("tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1.0);
    WriteTone(dir / "stereo.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.2, 2);
    Tone("tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1.0);
    WriteBytes(dir / "tone.xm", TinyXm(4));
    const std::string wavbytes = ReadBytes(dir / "tone.wav");
    const std::string oggbytes = ReadBytes(dir / "tone.ogg");
    const std::string xmbytes = ReadBytes(dir / "tone.xm");
    WriteBytes(dir / "empty.wav", "");
    WriteBytes(dir / "empty.ogg", "");
    WriteBytes(dir / "empty.xm", "");
    WriteBytes(dir / "cut.wav", wavbytes.substr(0, 20));
    WriteBytes(dir / "cut.ogg", oggbytes.substr(0, oggbytes.size() / 3));
    WriteBytes(dir / "cut.xm", xmbytes.substr(0, 70));
    WriteBytes(dir / "text.wav", "RIFF? no, just words in a file\n");
    WriteBytes(dir / "text.ogg", "OggS? no, just words in a file\n");
    WriteBytes(dir / "text.xm", "Extended Module: no, just words\n");
    WriteBytes(dir / "ogg-named.xm", oggbytes);
    WriteBytes(dir / "wav.aiff", wavbytes); // no kind of sound the game loads

    struct Case {
        const char *file;
        SndResult result;
        unsigned ms = 0; // its length, where the test knows it
    };
    const Case cases[] = {
        {"tone.wav", SND_OK, 1000},    {"stereo.wav", SND_OK, 200},
        {"tone.ogg", SND_OK, 1000},    {"tone.xm", SND_OK},
        {"missing.wav", SND_ERR_FILE}, {"missing.xm", SND_ERR_FILE},
        {"empty.wav", SND_ERR_FILE},   {"empty.ogg", SND_ERR_FILE},
        {"empty.xm", SND_ERR_FILE},    {"cut.wav", SND_ERR_FILE},
        {"cut.ogg", SND_ERR_FILE},     {"cut.xm", SND_ERR_FILE},
        {"text.wav", SND_ERR_FILE},    {"text.ogg", SND_ERR_FILE},
        {"text.xm", SND_ERR_FILE},     {"ogg-named.xm", SND_ERR_FILE},
        {"wav.aiff", SND_ERR_FILE},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.file);
        // Decoding goes on after the handle is made, so a spoilt file may be told either way.
        SndSound *s = nullptr;
        SndResult result =
            FMOD_System_CreateSound(sys, (dir / k.file).c_str(), SND_DEFAULT, nullptr, &s);
        EXPECT_EQ(s != nullptr, result == SND_OK);
        if (s) result = FMOD_Sound_Ready(s);
        EXPECT_EQ(result, k.result);
        // Its length as decoded, and as the headers tell it to a system without an output.
        unsigned ms = 0, measured = 0;
        EXPECT_EQ(FMOD_Sound_GetLength(s, &ms, SND_TIMEUNIT_MS) == SND_OK, k.result == SND_OK);
        EXPECT_EQ(Measure((dir / k.file).c_str(), &measured), k.result);
        EXPECT_EQ(ms, measured);
        EXPECT_TRUE(k.ms == 0 || ms == k.ms) << ms;
        SndChannel ch;
        EXPECT_EQ(FMOD_System_PlaySound(sys, SND_CHANNEL_FREE, s, false, &ch), k.result);
        EXPECT_EQ(FMOD_Channel_Stop(ch) == SND_OK, k.result == SND_OK);
        EXPECT_EQ(FMOD_Sound_Release(s) == SND_OK, s != nullptr);
    }
}

TEST_F(Voices, PlayTakesTheLowestFreeVoiceUntilThePoolIsFull)
{
    Open(3);
    SndSound *longtone = Load(Tone("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 5.0));
    const SndChannel a = Play(longtone), b = Play(longtone), c = Play(longtone);
    EXPECT_EQ(a.voice, 0);
    EXPECT_EQ(b.voice, 1);
    EXPECT_EQ(c.voice, 2);

    SndChannel full = b;
    EXPECT_EQ(FMOD_System_PlaySound(sys, SND_CHANNEL_FREE, longtone, false, &full),
              SND_ERR_NO_CHANNEL);
    EXPECT_EQ(full.voice, -1) << "a failed play leaves an empty handle";

    EXPECT_EQ(FMOD_Channel_Stop(b), SND_OK);
    EXPECT_EQ(Play(longtone).voice, 1);
}

// Every play bumps its voice's generation, so a handle kept past its sound's end cannot
// reach the next sound on that voice.
TEST_F(Voices, StaleHandleNeverStopsTheSoundThatReusedItsVoice)
{
    Open(4);
    SndSound *blip = Load(Tone("blip.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.05));
    SndSound *longtone = Load(Tone("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 5.0));
    const SndChannel old = Play(blip);
    ASSERT_EQ(old.voice, 0);
    Hold(400);
    EXPECT_EQ(FMOD_Channel_Stop(old), SND_OK) << "stopping an ended channel is harmless";

    const SndChannel fresh = Play(longtone);
    ASSERT_EQ(fresh.voice, 0) << "the blip has ended, its voice is free";
    EXPECT_NE(fresh.gen, old.gen);
    EXPECT_NE(FMOD_Channel_Stop(old), SND_OK);
    EXPECT_NE(FMOD_Channel_SetVolume(old, 0.0f), SND_OK);
    EXPECT_EQ(Play(longtone).voice, 1) << "voice 0 still plays the long tone";

    EXPECT_EQ(FMOD_Channel_Stop(fresh), SND_OK);
    EXPECT_EQ(Play(longtone).voice, 0);
}

TEST_F(Voices, EmptyHandlesAndBadArgumentsAreRefusedHarmlessly)
{
    Open(2);
    SndSound *tone = Load(Tone("tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2.0));
    EXPECT_EQ(FMOD_Channel_Stop(SndChannel()), SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_Channel_SetVolume(SndChannel(), 0.5f), SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_Channel_Stop(SndChannel{sys, 7, 1}), SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_System_PlaySound(sys, SND_CHANNEL_FREE, nullptr, false, nullptr),
              SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_System_PlaySound(sys, SND_CHANNEL_FREE, tone, true, nullptr),
              SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_System_PlaySound(sys, 2, tone, false, nullptr), SND_ERR_INVALID_PARAM);

    const SndChannel ch = Play(tone);
    EXPECT_EQ(FMOD_Channel_SetVolume(ch, -0.1f), SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_Channel_SetVolume(ch, NAN), SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_Channel_SetVolume(ch, 0.3f), SND_OK);
    EXPECT_EQ(FMOD_System_Init(sys, 2, 0, nullptr), SND_ERR_INVALID_PARAM) << "already running";
}

TEST_F(Voices, LoopingSoundPlaysOnPastItsEndAndReleaseSilencesIt)
{
    Open(4);
    SndSound *loop =
        Load(Tone("blip.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.05), SND_LOOP_NORMAL);
    const SndChannel ch = Play(loop);
    Hold(400);
    SndSound *other = Load(dir / "blip.wav");
    EXPECT_EQ(Play(other).voice, 1) << "the loop still holds voice 0";

    EXPECT_EQ(FMOD_Sound_Release(loop), SND_OK);
    EXPECT_NE(FMOD_Channel_Stop(ch), SND_OK) << "the release ended the channel";
    EXPECT_EQ(Play(other).voice, 0);
}

// A module that does not loop plays its song once; its voice is then free again.
TEST_F(Voices, ModuleThatDoesNotLoopEndsAndFreesItsVoice)
{
    Open(4);
    WriteBytes(dir / "song.xm", TinyXm(4)); // 0.48 s
    SndSound *song = Load(dir / "song.xm");
    const SndChannel first = Play(song);
    Hold(100);
    EXPECT_EQ(Play(song).voice, first.voice + 1) << "the song still holds its voice";
    Hold(1000);
    EXPECT_EQ(FMOD_Channel_Stop(first), SND_OK) << "stopping an ended song is harmless";
    EXPECT_EQ(Play(song).voice, first.voice);
}

// No sound card: the pre-init settings succeed, the init fails with a code the banks pass
// over, and every later call is refused without harm.
TEST_F(Layer, WithoutADeviceEverythingIsHarmless)
{
    Configure("[general]\ndrivers=nosuchdriver\n");
    SndSystem *sys = nullptr;
    ASSERT_EQ(FMOD_System_Create(&sys), SND_OK);
    unsigned version = 0, caps = 99;
    int speakermode = -1;
    char name[256] = "unchanged";
    EXPECT_EQ(FMOD_System_GetVersion(sys, &version), SND_OK);
    EXPECT_GE(version, 0x41807u);
    EXPECT_EQ(FMOD_System_GetDriverCaps(sys, 0, &caps, nullptr, nullptr, &speakermode), SND_OK);
    EXPECT_EQ(caps & SND_CAPS_HARDWARE_EMULATED, 0u);
    EXPECT_EQ(FMOD_System_SetSpeakerMode(sys, speakermode), SND_OK);
    EXPECT_EQ(FMOD_System_SetDSPBufferSize(sys, 1024, 10), SND_OK);
    EXPECT_EQ(FMOD_System_GetDriverInfo(sys, 0, name, sizeof name, nullptr), SND_OK);
    EXPECT_NE(std::string(name), "unchanged");
    EXPECT_EQ(FMOD_System_SetSoftwareFormat(sys, 48000, SND_SOUND_FORMAT_PCMFLOAT, 0, 0,
                                            SND_DSP_RESAMPLER_LINEAR),
              SND_OK);

    const SndResult init = FMOD_System_Init(sys, 100, 0, nullptr);
    EXPECT_EQ(init, SND_ERR_OUTPUT_INIT);
    EXPECT_NE(init, SND_ERR_OUTPUT_CREATEBUFFER);
    // The system is mute: sounds are made from their headers alone, measured, never played.
    WriteTone(dir / "tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.1);
    SndSound *s = nullptr;
    ASSERT_EQ(FMOD_System_CreateSound(sys, (dir / "tone.wav").c_str(), 0, nullptr, &s), SND_OK);
    EXPECT_EQ(FMOD_Sound_Ready(s), SND_OK);
    unsigned ms = 0;
    EXPECT_EQ(FMOD_Sound_GetLength(s, &ms, SND_TIMEUNIT_MS), SND_OK);
    EXPECT_EQ(ms, 100u);
    SndSound *missing = nullptr;
    EXPECT_EQ(FMOD_System_CreateSound(sys, (dir / "none.wav").c_str(), 0, nullptr, &missing),
              SND_OK)
        << "measured on a worker, as a sound is decoded";
    EXPECT_EQ(FMOD_Sound_Ready(missing), SND_ERR_FILE);
    EXPECT_EQ(FMOD_Sound_Release(missing), SND_OK);
    SndChannel ch;
    EXPECT_EQ(FMOD_System_PlaySound(sys, SND_CHANNEL_FREE, s, false, &ch), SND_ERR_NOT_READY);
    EXPECT_NE(FMOD_Channel_Stop(ch), SND_OK);
    EXPECT_EQ(FMOD_Sound_Release(s), SND_OK);
    EXPECT_EQ(FMOD_System_Close(sys), SND_OK);
    EXPECT_EQ(FMOD_System_Release(sys), SND_OK);

    // The banks on top: start-up goes on without a word, and the game's calls do nothing.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    testing::internal::CaptureStdout();
    init_sound();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    play_music(0);
    play_narration(0);
    play_effect(1);
    stop_music();
    stop_effects();
    stop_narration();
    release_sound();
}

TEST(ErrorText, KnownCodesHaveTheirTextsAndOthersAreUnknown)
{
    EXPECT_STREQ(FMOD_ErrorString(SND_OK), "No errors.");
    EXPECT_STREQ(FMOD_ErrorString(SND_ERR_OUTPUT_CREATEBUFFER),
                 "Error creating hardware sound buffer. ");
    for (SndResult r = SND_ERR_INVALID_PARAM; r <= SND_ERR_NO_CHANNEL; r++)
        EXPECT_STRNE(FMOD_ErrorString(r), "Unknown error.") << r;
    for (SndResult r : {-1, 1, 56, 58, 200, 207, 100000})
        EXPECT_STREQ(FMOD_ErrorString(r), "Unknown error.") << r;
}

// The banks on OpenAL Soft's wave writer, which mixes in real time into a file.
class Output : public Layer
{
  protected:
    fs::path out;

    void SetUp() override
    {
        Layer::SetUp();
        out = dir / "out.wav";
        Configure("[general]\ndrivers=wave\n[wave]\nfile=" + out.string() + "\n");
        ASSERT_EQ(chdir(dir.c_str()), 0);
        fs::create_directory("sound");
    }
};

TEST_F(Output, EachBankSoundsAtItsVolume)
{
    WriteFirstSoundOfEachBank();
    init_sound();
    PlayEachBankFullThenAtItsVolume();
    release_sound();

    int rate = 0;
    double length = 0;
    ExpectEachBankAtItsVolume(Stretches(out, &rate, &length));
}

// The loudest sample of every .wav or .ogg file in a folder, on any channel.
double LoudestSampleIn(const fs::path &folder, const std::string &extension)
{
    double loudest = 0;
    for (const auto &entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != extension) continue;
        SF_INFO info = {};
        for (float v : Samples(entry.path(), &info))
            loudest = std::max(loudest, (double)std::fabs(v));
    }
    return loudest;
}

// OpenAL Soft's limiter is off, so the mix must never reach full scale on its own: the game's
// loudest effect, clip and music, each at its bank's volume and placed as the layer places it,
// stay under it on a channel even if their peaks met in one sample.
TEST_F(Output, TheLoudestOfEveryBankTogetherStayUnderFullScale)
{
    WriteFirstSoundOfEachBank(); // tones peaking at 0.5, and a module
    init_sound();
    PlayEachBankFullThenAtItsVolume();
    release_sound();

    SF_INFO info = {};
    const std::vector<float> mix = Samples(out, &info);
    int rate = 0;
    double length = 0;
    const std::vector<Stretch> s = Stretches(out, &rate, &length);
    ASSERT_EQ(s.size(), 6u);
    auto peak = [&](const Stretch &st) {
        double p = 0;
        const auto from = (size_t)(st.start * rate) * info.channels;
        const auto to = std::min(mix.size(), (size_t)(st.end * rate) * info.channels);
        for (size_t i = from; i < to; i++)
            p = std::max(p, (double)std::fabs(mix[i]));
        return p;
    };
    // Output peak per unit of a file's own peak, bank by bank; a module at full volume takes
    // its channels as they are.
    const double effectgain = peak(s[1]) / 0.5;
    const double musicgain = peak(s[3]) / peak(s[2]);
    const double narrationgain = peak(s[5]) / 0.5;

    const fs::path game = fs::path(QZ_RUNDIR) / "sound";
    const double loudest = LoudestSampleIn(game, ".wav") * effectgain + 1.0 * musicgain +
                           LoudestSampleIn(game, ".ogg") * narrationgain;
    EXPECT_LT(loudest, 0.95) << "effects x" << effectgain << ", music x" << musicgain
                             << ", narration x" << narrationgain;
}

// The narrator speaks at 16 kHz. Stepped up to the output's rate, his voice leaves images above
// 8 kHz, the hiss on every "s", unless the resampler filters them out: OpenAL Soft's best sinc
// keeps them 60 dB under the voice, where its linear resampler left them 27 to 42 dB under.
// Each clip plays alone, at full volume, on a system of its own, so its recording holds nothing
// else.
TEST_F(Output, TheNarratorsImagesAboveEightKilohertzStaySixtyDecibelsDown)
{
    Configure("[general]\ndrivers=wave\nsample-type=float32\n[wave]\nfile=" + out.string() + "\n");
    for (const char *clip : {"speech1.ogg", "speech14.ogg", "die1.ogg", "backin1.ogg"}) {
        SndSystem *sys = nullptr;
        ASSERT_EQ(FMOD_System_Create(&sys), SND_OK);
        ASSERT_EQ(FMOD_System_Init(sys, 4, 0, nullptr), SND_OK);
        SndSound *s = LoadSound(sys, fs::path(QZ_RUNDIR) / "sound" / clip, SND_LOOP_OFF);
        unsigned ms = 0;
        ASSERT_EQ(FMOD_Sound_GetLength(s, &ms, SND_TIMEUNIT_MS), SND_OK);
        PlayAnywhere(sys, s);
        Hold(int(ms) + 200);
        ASSERT_EQ(FMOD_System_Release(sys), SND_OK);

        SF_INFO info = {};
        const std::vector<float> mix = Samples(out, &info);
        ASSERT_GT(info.channels, 0);
        std::vector<float> left(mix.size() / info.channels);
        for (size_t i = 0; i < left.size(); i++)
            left[i] = mix[i * info.channels];
        const double images = EnergyAboveDb(left, info.samplerate, 8000);
        EXPECT_LE(images, -60.0) << clip << " at " << info.samplerate << " Hz";
        printf("%s at %d Hz: images above 8 kHz %.1f dB\n", clip, info.samplerate, images);
    }
}

TEST_F(Output, MusicLoopsPastItsEndAndFallsSilentWhenStopped)
{
    constexpr int rows = 4;
    WriteBytes("sound/intro.xm", TinyXm(rows));
    init_sound();
    play_music(0);
    Hold(1300);
    stop_music();
    Hold(400);
    release_sound();

    int rate = 0;
    double length = 0;
    const std::vector<Stretch> s = Stretches(out, &rate, &length);
    ASSERT_EQ(s.size(), 1u) << "one unbroken stretch across the loop points";
    EXPECT_GT(s[0].end - s[0].start, 2.2 * rows * XMROWSECONDS);
    EXPECT_GT(length - s[0].end, 0.3) << "silence after the stop";
}

// Mixing at the modules' own rate in periods of a known length, so output frames count time.
constexpr int MIXPERIOD = 1024;
constexpr int RAMPFRAMES = 64; // libopenmpt eases a new note in over a few samples

class LiveMusic : public Output
{
  protected:
    void SetUp() override
    {
        Output::SetUp();
        Configure("[general]\ndrivers=wave\nfrequency=44100\nperiod_size=" +
                  std::to_string(MIXPERIOD) + "\n[wave]\nfile=" + out.string() + "\n");
    }

    SndChannel PlayAtFullVolume(SndSound *sound)
    {
        SndChannel ch;
        EXPECT_EQ(FMOD_System_PlaySound(fmod_system, SND_CHANNEL_FREE, sound, false, &ch), SND_OK);
        return ch;
    }
};

// The first frame from `from` where `value` rises over a trace; -1 when it never does.
template <typename F> long Onset(size_t frames, F value, size_t from = 0)
{
    for (size_t i = from; i < frames; i++)
        if (std::fabs(value(i)) > 1e-3) return (long)i;
    return -1;
}

// An effect is a whole buffer that sounds from the next mix on; music played in the same
// breath must sound from that mix too, or the one after, not once more is rendered. A machine
// that stalls the test between the two plays delays the music by itself, so a try spoilt that
// way is made again; a layer that is slow to start fails every try.
TEST_F(LiveMusic, StartsWithinOneMixingPeriodOfItsPlay)
{
    constexpr int tries = 3;
    WriteTone("sound/explode.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1.0);
    WriteBytes("sound/intro.xm", TinyXm(16, PANLEFT));
    long effect = -1, music = -1;
    for (int t = 0; t < tries; t++) {
        init_sound();
        Hold(200);
        PlayAtFullVolume(fmod_sound[0]);
        PlayAtFullVolume(fmod_music[0]);
        Hold(300);
        release_sound();

        // The effect sits in the middle, the music on the left only: the right channel holds
        // the effect alone and the difference of the two the music alone.
        SF_INFO info = {};
        const std::vector<float> x = Samples(out, &info);
        ASSERT_EQ(info.channels, 2);
        const size_t frames = (size_t)info.frames;
        effect = Onset(frames, [&](size_t i) { return x[2 * i + 1]; });
        music = Onset(frames, [&](size_t i) { return x[2 * i] - x[2 * i + 1]; });
        ASSERT_GE(effect, 0);
        ASSERT_GE(music, 0);
        if (music - effect <= MIXPERIOD + RAMPFRAMES) break;
    }
    EXPECT_GE(music, effect - RAMPFRAMES);
    EXPECT_LE(music - effect, MIXPERIOD + RAMPFRAMES);
}

// A held note across the loop's turns and the buffers the music is fed in: any gap, repeat or
// jump at a seam shows as a step far steeper than the sine's own.
TEST_F(LiveMusic, LoopsWithoutASeam)
{
    constexpr int rows = 4;
    constexpr double playseconds = 2.2; // the opening, some twenty buffers, three turns
    WriteBytes("sound/intro.xm", TinyXm(rows, PANCENTRE, true));
    init_sound();
    const SndChannel ch = PlayAtFullVolume(fmod_music[0]);
    Hold((int)(playseconds * 1000));
    FMOD_Channel_Stop(ch);
    Hold(200);
    release_sound();

    SF_INFO info = {};
    const std::vector<float> x = Samples(out, &info);
    ASSERT_EQ(info.channels, 2);
    const size_t frames = (size_t)info.frames;
    const long start = Onset(frames, [&](size_t i) { return x[2 * i]; });
    ASSERT_GE(start, 0);
    long end = (long)frames - 1;
    while (end > start && std::fabs(x[2 * end]) <= 1e-3)
        end--;
    const size_t margin = info.samplerate / 20; // clear of the note's attack and the stop
    const size_t from = start + margin, to = end - margin;
    ASSERT_GT(to, from + (size_t)(info.samplerate * 2 * rows * 2 * XMROWSECONDS))
        << "the loop turned at least twice";

    double meanstep = 0, maxstep = 0;
    for (size_t i = from; i < to; i++) {
        const double step = std::fabs(x[2 * (i + 1)] - x[2 * i]);
        meanstep += step;
        maxstep = std::max(maxstep, step);
    }
    meanstep /= (double)(to - from);
    EXPECT_LT(maxstep, 2.0 * meanstep) << "a sine's steepest step is pi/2 times its mean";

    const size_t window = info.samplerate / 50;
    std::vector<double> levels;
    for (size_t w = from; w + window <= to; w += window) {
        double sum = 0;
        for (size_t i = w; i < w + window; i++)
            sum += (double)x[2 * i] * x[2 * i];
        levels.push_back(std::sqrt(sum / window));
    }
    const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
    EXPECT_LT(*high / *low, 1.1) << "the level never dips";
}

TEST_F(Output, SoftwareFormatRateBecomesTheMixingRate)
{
    EXPECT_EQ(RecordedRateAfterSoftwareFormat(48000, out), 48000);
}

} // namespace
