// The browser's sound layer, built for this machine on OpenAL Soft: lengths, voices, and what
// it really plays while a stand-in for the web timer driver pumps it between rests.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "audio/sndlayer.h"
#include "audio/sndlayer_web.h"
#include "audio/sound.h"
#include "tests/support/bank_volumes.h"
#include "tests/support/files.h"
#include "tests/support/sounds.h"

// The banks' module state, read here to play their sounds at full volume.
extern SndSystem *fmod_system;
extern SndSound *fmod_music[MUSICCOUNT];

// libvorbis keeps its stream info when libsndfile gives up on a cut Ogg file; ours is freed.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:vorbis_info_init\n";
}

namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int RESTMS = 5; // the game rests about this long between ticks

// What the game does while it waits for its next tick: rests, pumping the layer each time.
void RestFor(int ms)
{
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        SndWebPump();
        std::this_thread::sleep_for(std::chrono::milliseconds(RESTMS));
    }
}

// A page that does not let the game rest: nothing is pumped.
void StallFor(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A folder of its own for each test, with OpenAL Soft configured before anything opens it:
// OpenAL Soft reads its configuration once per process, so each case runs in its own (ctest
// runs them so; by hand, one --gtest_filter case at a time).
class WebLayer : public testing::Test
{
  protected:
    fs::path dir;
    fs::path out; // the mix, when the case records one

    void SetUp() override
    {
        char name[] = "/tmp/qzweb-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        out = dir / "out.wav";
        ASSERT_EQ(chdir(dir.c_str()), 0);
        fs::create_directory("sound");
    }

    void TearDown() override
    {
        if (!HasFailure())
            fs::remove_all(dir);
        else
            printf("files kept in %s\n", dir.c_str());
    }

    void Silent() { setenv("ALSOFT_CONF", SoundConfig(dir, "null").c_str(), 1); }
    void Recorded() { setenv("ALSOFT_CONF", SoundConfig(dir, "wave", out).c_str(), 1); }

    std::vector<Stretch> Heard()
    {
        int rate = 0;
        double length = 0;
        return Stretches(out, &rate, &length);
    }
};

// A system of its own on the silent output, for the cases that look at handles and voices.
class Voices : public WebLayer
{
  protected:
    SndSystem *sys = nullptr;

    void Open(int channels)
    {
        Silent();
        ASSERT_EQ(FMOD_System_Create(&sys), SND_OK);
        ASSERT_EQ(FMOD_System_Init(sys, channels, 0, nullptr), SND_OK);
    }

    void TearDown() override
    {
        if (sys) {
            EXPECT_EQ(FMOD_System_Release(sys), SND_OK);
        }
        SndWebPump(); // with the system gone, a pump must find nothing to do
        WebLayer::TearDown();
    }

    SndSound *Load(const std::string &file, unsigned mode = SND_LOOP_OFF)
    {
        return LoadSound(sys, (dir / file).string(), mode);
    }

    SndChannel Play(SndSound *s) { return PlayAnywhere(sys, s); }
};

TEST_F(Voices, LengthIsTheDecodedSoundsInMilliseconds)
{
    Open(4);
    WriteTone("tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1.0);
    WriteTone("tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.25, 2);
    WriteBytes("song.xm", TinyXm(16)); // longer than the opening rendered at load
    WriteBytes("short.xm", TinyXm(2)); // ends within it, so it is decoded whole
    struct Case {
        const char *file;
        unsigned ms;
    };
    const Case cases[] = {
        {"tone.wav", 1000},
        {"tone.ogg", 250},
        {"song.xm", (unsigned)std::lround(16 * XMROWSECONDS * 1000)},
        {"short.xm", (unsigned)std::lround(2 * XMROWSECONDS * 1000)},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.file);
        SndSound *s = Load(k.file);
        unsigned length = 0;
        EXPECT_EQ(FMOD_Sound_GetLength(s, &length, SND_TIMEUNIT_MS), SND_OK);
        EXPECT_NEAR(length, k.ms, 2) << "before decoding";
        FMOD_Channel_Stop(Play(s));
        EXPECT_EQ(FMOD_Sound_GetLength(s, &length, SND_TIMEUNIT_MS), SND_OK);
        EXPECT_NEAR(length, k.ms, 2) << "decoded";
    }

    unsigned length = 7;
    SndSound *tone = Load("tone.wav");
    EXPECT_EQ(FMOD_Sound_GetLength(nullptr, &length, SND_TIMEUNIT_MS), SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_Sound_GetLength(tone, nullptr, SND_TIMEUNIT_MS), SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_Sound_GetLength(tone, &length, SND_TIMEUNIT_MS + 1), SND_ERR_INVALID_PARAM);
    EXPECT_EQ(length, 7u) << "a refused call leaves the length alone";
}

// No output: the init fails with the code the banks pass over, and the system is mute: sounds
// are made from their headers alone, so that captions know their lengths, and never play.
TEST_F(WebLayer, WithoutAnOutputSoundsAreMeasuredAndNeverPlayed)
{
    setenv("ALSOFT_CONF", SoundConfig(dir, "nosuchdriver").c_str(), 1);
    SndSystem *sys = nullptr;
    ASSERT_EQ(FMOD_System_Create(&sys), SND_OK);
    EXPECT_EQ(FMOD_System_Init(sys, 4, 0, nullptr), SND_ERR_OUTPUT_INIT);
    WriteTone("tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.25);
    WriteBytes("song.xm", TinyXm(2));
    SndSound *tone = LoadSound(sys, (dir / "tone.ogg").string(), SND_LOOP_OFF);
    SndSound *song = LoadSound(sys, (dir / "song.xm").string(), SND_LOOP_NORMAL);
    ASSERT_NE(tone, nullptr);
    ASSERT_NE(song, nullptr);
    unsigned ms = 0;
    EXPECT_EQ(FMOD_Sound_GetLength(tone, &ms, SND_TIMEUNIT_MS), SND_OK);
    EXPECT_EQ(ms, 250u);
    EXPECT_EQ(FMOD_Sound_GetLength(song, &ms, SND_TIMEUNIT_MS), SND_OK);
    EXPECT_NEAR(ms, 2 * XMROWSECONDS * 1000, 2);
    SndSound *missing = nullptr;
    EXPECT_EQ(FMOD_System_CreateSound(sys, (dir / "none.ogg").c_str(), 0, nullptr, &missing),
              SND_ERR_FILE);
    SndChannel ch;
    EXPECT_EQ(FMOD_System_PlaySound(sys, SND_CHANNEL_FREE, tone, false, &ch), SND_ERR_NOT_READY);
    SndWebPump();
    EXPECT_EQ(FMOD_System_Release(sys), SND_OK);
}

// A module is checked and made with its handle; a sampled sound is decoded at a rest or by its
// first play, so a spoilt one gets a handle that never plays.
TEST_F(Voices, SpoiltFilesNeverPlay)
{
    Open(2);
    WriteTone("tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1.0);
    WriteBytes("song.xm", TinyXm(16));
    WriteBytes("cut.ogg", ReadBytes("tone.ogg").substr(0, 300));
    WriteBytes("cut.xm", ReadBytes("song.xm").substr(0, 120));
    WriteBytes("text.wav", "RIFF? no, just words in a file\n");
    struct Case {
        const char *file;
        SndResult created, played;
    };
    const Case cases[] = {
        {"missing.wav", SND_ERR_FILE, SND_ERR_INVALID_PARAM},
        {"cut.xm", SND_ERR_FILE, SND_ERR_INVALID_PARAM},
        {"cut.ogg", SND_OK, SND_ERR_FILE},
        {"text.wav", SND_OK, SND_ERR_FILE},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.file);
        SndSound *s = reinterpret_cast<SndSound *>(&s);
        EXPECT_EQ(FMOD_System_CreateSound(sys, (dir / k.file).c_str(), SND_DEFAULT, nullptr, &s),
                  k.created);
        EXPECT_EQ(s != nullptr, k.created == SND_OK);
        SndChannel ch;
        EXPECT_EQ(FMOD_System_PlaySound(sys, SND_CHANNEL_FREE, s, false, &ch), k.played);
        EXPECT_EQ(ch.voice, -1);
        if (s) {
            EXPECT_EQ(FMOD_Sound_Ready(s), k.played) << "once decoded, the sound says why";
        }
    }
    // Spoilt or not, a decoding is done at a rest, not again at the play.
    SndSound *cut = Load("cut.ogg");
    SndSound *tone = Load("tone.ogg");
    RestFor(100);
    EXPECT_EQ(FMOD_Sound_Ready(cut), SND_ERR_FILE);
    EXPECT_EQ(FMOD_Sound_Ready(tone), SND_OK);
    EXPECT_EQ(Play(tone).voice, 0);
}

// A voice is free again only once its sound has ended or stopped; a module that does not loop
// ends when the pump has rendered and played its song; a kept handle never reaches the voice's
// next sound.
TEST_F(Voices, VoicesAreTakenLowestFirstAndFreedByEndOrStop)
{
    Open(3);
    WriteTone("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 5.0);
    WriteBytes("song.xm", TinyXm(8)); // 0.96 s: an opening and buffers rendered by the pump
    SndSound *longtone = Load("long.wav");
    SndSound *song = Load("song.xm");

    const SndChannel music = Play(song);
    const SndChannel a = Play(longtone), b = Play(longtone);
    EXPECT_EQ(music.voice, 0);
    EXPECT_EQ(a.voice, 1);
    EXPECT_EQ(b.voice, 2);
    SndChannel full = b;
    EXPECT_EQ(FMOD_System_PlaySound(sys, SND_CHANNEL_FREE, longtone, false, &full),
              SND_ERR_NO_CHANNEL);
    EXPECT_EQ(full.voice, -1) << "a failed play leaves an empty handle";

    RestFor(600);
    EXPECT_EQ(FMOD_System_PlaySound(sys, SND_CHANNEL_FREE, longtone, false, &full),
              SND_ERR_NO_CHANNEL)
        << "the song plays on past its opening";
    RestFor(900);
    EXPECT_EQ(FMOD_Channel_Stop(music), SND_OK) << "stopping an ended song is harmless";
    const SndChannel reuse = Play(longtone);
    EXPECT_EQ(reuse.voice, 0) << "the song has ended and freed its voice";
    EXPECT_NE(FMOD_Channel_Stop(music), SND_OK) << "the old handle is stale";
    EXPECT_NE(FMOD_Channel_SetVolume(music, 0.5f), SND_OK);

    EXPECT_EQ(FMOD_Channel_Stop(a), SND_OK);
    EXPECT_EQ(Play(song).voice, 1) << "a stopped voice is free";
    EXPECT_EQ(FMOD_Sound_Release(longtone), SND_OK);
    EXPECT_NE(FMOD_Channel_Stop(reuse), SND_OK) << "the release ended its channels";
    EXPECT_EQ(Play(song).voice, 0);
}

TEST_F(Voices, BadArgumentsAreRefusedHarmlessly)
{
    Open(2);
    WriteTone("tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2.0);
    SndSound *tone = Load("tone.wav");
    EXPECT_EQ(FMOD_Channel_Stop(SndChannel()), SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_Channel_SetVolume(SndChannel{sys, 7, 1}, 0.5f), SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_System_PlaySound(sys, SND_CHANNEL_FREE, nullptr, false, nullptr),
              SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_System_PlaySound(sys, SND_CHANNEL_FREE, tone, true, nullptr),
              SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_System_PlaySound(sys, 2, tone, false, nullptr), SND_ERR_INVALID_PARAM);
    const SndChannel ch = Play(tone);
    EXPECT_EQ(FMOD_Channel_SetVolume(ch, NAN), SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_Channel_SetVolume(ch, -0.1f), SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_System_Init(sys, 2, 0, nullptr), SND_ERR_INVALID_PARAM) << "already open";

    // Without an output, the banks' start-up goes on and every later call does nothing.
    SndSystem *closed = nullptr;
    ASSERT_EQ(FMOD_System_Create(&closed), SND_OK);
    SndSound *s = nullptr;
    EXPECT_EQ(FMOD_System_CreateSound(closed, "tone.wav", 0, nullptr, &s), SND_ERR_NOT_READY);
    EXPECT_EQ(FMOD_System_PlaySound(closed, SND_CHANNEL_FREE, tone, false, nullptr),
              SND_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_System_Release(closed), SND_OK);
}

// The banks on OpenAL Soft's wave writer, which mixes in real time into a file.
TEST_F(WebLayer, EachBankSoundsAtItsVolume)
{
    Recorded();
    WriteFirstSoundOfEachBank();
    init_sound();
    PlayEachBankFullThenAtItsVolume();
    release_sound();
    ExpectEachBankAtItsVolume(Heard());
}

// Music needs the pump past its opening: pumped, a looping track plays on unbroken across its
// turns and buffers until stopped; a page that stops letting the game rest starves it, and
// the music picks up again at the next rest.
TEST_F(WebLayer, MusicPlaysOnWhilePumpedAndPicksUpAfterAStall)
{
    constexpr int rows = 4; // 0.48 s a turn
    Recorded();
    WriteBytes("sound/intro.xm", TinyXm(rows, PANCENTRE, true));
    init_sound();
    play_music(0);
    RestFor(2000);
    StallFor(1500);
    RestFor(800);
    stop_music();
    RestFor(400);
    release_sound();

    const std::vector<Stretch> s = Heard();
    ASSERT_EQ(s.size(), 2u) << "the music, a gap where the page stalled, and the music again";
    EXPECT_GT(s[0].end - s[0].start, 2.0) << "the pumped music kept on through the loop's turns";
    EXPECT_LT(s[0].end - s[0].start, 2.0 + 1.0) << "the queue runs dry within a second";
    EXPECT_GT(s[1].end - s[1].start, 0.6) << "the next rests start it again";
    EXPECT_LT(s[1].end - s[1].start, 0.8 + 0.2) << "the stop silences it";
    EXPECT_NEAR(s[1].rms, s[0].rms, s[0].rms * 0.1);
}

// A held note across the loop's turns and the buffers the pump renders: any gap, repeat or
// jump at a seam shows as a step far steeper than the sine's own.
TEST_F(WebLayer, PumpedMusicLoopsWithoutASeam)
{
    constexpr int rows = 4;
    Recorded();
    WriteBytes("sound/intro.xm", TinyXm(rows, PANCENTRE, true));
    init_sound();
    SndChannel ch;
    ASSERT_EQ(FMOD_System_PlaySound(fmod_system, SND_CHANNEL_FREE, fmod_music[0], false, &ch),
              SND_OK);
    RestFor(2200);
    FMOD_Channel_Stop(ch);
    RestFor(200);
    release_sound();

    SF_INFO info = {};
    const std::vector<float> x = Samples(out, &info);
    ASSERT_EQ(info.channels, 2);
    auto loud = [&](long i) { return std::fabs(x[2 * i]) > 1e-3; };
    long start = 0, end = (long)info.frames - 1;
    while (start < end && !loud(start))
        start++;
    while (end > start && !loud(end))
        end--;
    const long margin = info.samplerate / 20; // clear of the note's attack and the stop
    const long from = start + margin, to = end - margin;
    ASSERT_GT(to - from, (long)(info.samplerate * 2 * rows * 2 * XMROWSECONDS))
        << "the loop turned at least twice";
    double meanstep = 0, maxstep = 0;
    for (long i = from; i < to; i++) {
        const double step = std::fabs(x[2 * (i + 1)] - x[2 * i]);
        meanstep += step;
        maxstep = std::max(maxstep, step);
    }
    meanstep /= (double)(to - from);
    EXPECT_LT(maxstep, 2.0 * meanstep) << "a sine's steepest step is pi/2 times its mean";
}

// Every play of a track sounds, from a module the pump made beforehand
// or, for a second play before any rest, from one made by the play itself.
TEST_F(WebLayer, MusicPlaysEveryTimeItIsPlayedBeforeOrAfterARest)
{
    Recorded();
    WriteBytes("sound/intro.xm", TinyXm(16));
    WriteBytes("sound/music.xm", TinyXm(16));
    init_sound();
    for (int track : {0, 0, 1, 0}) {
        play_music(track);
        play_music(track); // before any rest
        RestFor(500);
        stop_music();
        RestFor(300);
    }
    release_sound();

    const std::vector<Stretch> s = Heard();
    ASSERT_EQ(s.size(), 4u);
    for (const Stretch &k : s) {
        EXPECT_NEAR(k.end - k.start, 0.5, 0.1);
        EXPECT_NEAR(k.rms, s[0].rms, s[0].rms * 0.1);
    }
}

} // namespace
