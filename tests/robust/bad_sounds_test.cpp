// Spoilt sound files under the banks on the real sound layer: start-up goes on without a word,
// the spoilt sound stays silent, and every other sound loads and plays.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "audio/sndlayer.h"
#include "audio/sound.h"
#include "tests/support/files.h"
#include "tests/support/silent_output.h"

// The banks' module state, read to see which slots loaded and what a play left in them.
extern SndSound *fmod_sound[SOUNDCOUNT];
extern SndSound *fmod_music[MUSICCOUNT];
extern SndSound *fmod_narration[NARRATIONCOUNT];
extern SndChannel sound_channel[SOUNDCOUNT];
extern SndChannel music_channel[MUSICCOUNT];
extern SndChannel narration_channel[NARRATIONCOUNT];

namespace
{

namespace fs = std::filesystem;

constexpr int SOUNDFILES = SOUNDCOUNT + MUSICCOUNT + NARRATIONCOUNT;

// One of the 39 sounds: its file, and the bank slots it lives in.
struct Slot {
    std::string file;
    SndSound **sound;
    SndChannel *channel;
    void (*play)(int);
    int number;
};

// In the banks' own order, so slot i is the i-th file start-up loads.
std::vector<Slot> AllSlots()
{
    std::vector<Slot> slots;
    const char *const effects[SOUNDCOUNT] = {"explode.wav", "shot.wav", "send.wav", "receive.wav"};
    const char *const music[MUSICCOUNT] = {"intro.xm", "music.xm", "dead.xm"};
    for (int i = 0; i < SOUNDCOUNT; i++)
        slots.push_back({effects[i], &fmod_sound[i], &sound_channel[i], play_effect, i});
    for (int i = 0; i < MUSICCOUNT; i++)
        slots.push_back({music[i], &fmod_music[i], &music_channel[i], play_music, i});
    for (int i = 0; i < NARRATIONCOUNT; i++) {
        const std::string name = i < 22   ? "speech" + std::to_string(i + 1)
                                 : i < 27 ? "die" + std::to_string(i - 21)
                                          : "backin" + std::to_string(i - 26);
        slots.push_back(
            {name + ".ogg", &fmod_narration[i], &narration_channel[i], play_narration, i});
    }
    return slots;
}

// The ways a sound file can be spoilt.
enum Spoil { MISSING, EMPTY, TRUNCATED, NOTASOUND, OTHERFORMAT, SPOILCOUNT };
const char *const spoilnames[SPOILCOUNT] = {"missing", "empty", "truncated", "not a sound",
                                            "another format"};

// A whole, valid sound of a format other than the one its name gives.
std::string OtherFormat(const std::string &file)
{
    const std::string real = std::string(QZ_RUNDIR) + "/sound/";
    return ReadBytes(real + (file.size() > 4 && file.substr(file.size() - 4) == ".ogg"
                                 ? "receive.wav"
                                 : "speech2.ogg"));
}

void SpoilFile(const fs::path &path, Spoil how)
{
    const std::string bytes = ReadBytes(path);
    switch (how) {
    case MISSING:
        fs::remove(path);
        break;
    case EMPTY:
        WriteBytes(path, "");
        break;
    case TRUNCATED:
        WriteBytes(path, bytes.substr(0, bytes.size() / 2));
        break;
    case NOTASOUND:
        WriteBytes(path, "Nothing to hear here: this file holds a few words of text.\n");
        break;
    case OTHERFORMAT:
        WriteBytes(path, OtherFormat(path.filename().string()));
        break;
    default:
        break;
    }
}

// A copy of the run folder's sound/ in a folder of its own, and the real layer's silent output,
// so every file is really decoded and every play really mixed.
class SoundFolder : public ::testing::Test
{
  protected:
    fs::path dir;
    std::vector<Slot> slots = AllSlots();

    void SetUp() override
    {
        char name[] = "/tmp/qzsoundXXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        fs::copy(fs::path(QZ_RUNDIR) / "sound", dir / "sound");
        for (const Slot &s : slots)
            ASSERT_TRUE(fs::exists(dir / "sound" / s.file)) << s.file << " was never made";
        ASSERT_EQ(chdir(dir.c_str()), 0);
        OpenSilentOutput(dir);
    }

    void TearDown() override
    {
        release_sound();
        CloseSilentOutput();
        chdir("/");
        fs::remove_all(dir);
    }

    // Start-up with the sounds as they are now; nothing may be printed.
    void StartSound()
    {
        testing::internal::CaptureStdout();
        init_sound();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }

    // Plays every sound in turn and stops everything: a silent slot keeps an empty channel.
    void PlayAll(const std::vector<bool> &spoilt)
    {
        for (size_t i = 0; i < slots.size(); i++) {
            slots[i].play(slots[i].number);
            EXPECT_EQ(slots[i].channel->voice >= 0, !spoilt[i]) << slots[i].file;
        }
        stop_effects();
        stop_music();
        stop_narration();
    }
};

TEST_F(SoundFolder, AllThirtyNineLoadAndPlay)
{
    StartSound();
    for (const Slot &s : slots)
        EXPECT_NE(*s.sound, nullptr) << s.file;
    PlayAll(std::vector<bool>(SOUNDFILES, false));
}

// Every other file spoilt one way: each file is spoilt in one of the two runs and sits whole
// between spoilt neighbours in the other.
class SpoiltSounds : public SoundFolder, public ::testing::WithParamInterface<std::tuple<int, int>>
{
};

TEST_P(SpoiltSounds, AreSilentWhileTheOthersPlay)
{
    const Spoil how = static_cast<Spoil>(std::get<0>(GetParam()));
    const int parity = std::get<1>(GetParam());
    SCOPED_TRACE(spoilnames[how]);
    std::vector<bool> spoilt(SOUNDFILES);
    for (int i = 0; i < SOUNDFILES; i++) {
        spoilt[i] = i % 2 == parity;
        if (spoilt[i]) SpoilFile(dir / "sound" / slots[i].file, how);
    }
    StartSound();
    for (int i = 0; i < SOUNDFILES; i++)
        EXPECT_EQ(*slots[i].sound == nullptr, spoilt[i]) << slots[i].file;
    PlayAll(spoilt);
}

// Named after the spoiling and which half, e.g. truncated_odd.
std::string SpoilCaseName(const ::testing::TestParamInfo<std::tuple<int, int>> &info)
{
    std::string name = std::string(spoilnames[std::get<0>(info.param)]) +
                       (std::get<1>(info.param) ? "_odd" : "_even");
    for (char &c : name)
        if (c == ' ') c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EachWay, SpoiltSounds,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(SPOILCOUNT)),
                                            ::testing::Values(0, 1)),
                         SpoilCaseName);

} // namespace
