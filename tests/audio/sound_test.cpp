// The sound banks on the recording layer: start-up, the play and stop rules, release.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include <string>
#include <vector>

#include "audio/sndlayer.h"
#include "audio/sndlayer_record.h"
#include "audio/sound.h"

namespace
{

// The four effects in bank order; play_effect(n) plays EFFECT[n], as the restart test checks with
// EFFECT[0].
const char *const EFFECT[] = {"sound/explode.wav", "sound/shot.wav", "sound/send.wav",
                              "sound/receive.wav"};
// The three tracks in bank order; play_music(n) plays MUSIC[n] and loops it, unlike the effects.
const char *const MUSIC[] = {"sound/intro.xm", "sound/music.xm", "sound/dead.xm"};

// The 39 files in load order, built from the naming rule rather than copied from the banks.
std::vector<std::string> AllFiles()
{
    // Effects take load positions 0 to 3 and tracks 4 to 6, so the narration starts at 7; the
    // total is 4 + 3 + 22 + 5 + 5 = 39.
    std::vector<std::string> files(EFFECT, EFFECT + 4);
    files.insert(files.end(), MUSIC, MUSIC + 3);
    // Numbering starts at 1, so narration clip 0 is speech1.ogg and clip 18 is speech19.ogg; die1
    // is clip 22 and backin1 is clip 27.
    for (int i = 1; i <= 22; i++)
        files.push_back("sound/speech" + std::to_string(i) + ".ogg");
    for (int i = 1; i <= 5; i++)
        files.push_back("sound/die" + std::to_string(i) + ".ogg");
    for (int i = 1; i <= 5; i++)
        files.push_back("sound/backin" + std::to_string(i) + ".ogg");
    return files;
}

// Filters the recorder's log by call name and keeps log order, so the nth entry is the nth such
// call.
std::vector<SndCall> CallsOf(const std::string &name)
{
    std::vector<SndCall> out;
    for (const SndCall &c : sndcalls)
        if (c.call == name) out.push_back(c);
    return out;
}

std::vector<std::string> CallNames()
{
    std::vector<std::string> out;
    for (const SndCall &c : sndcalls)
        out.push_back(c.call);
    return out;
}

// Index of the first call named `name` at or after `from`; -1 when there is none.
int FindCall(const std::string &name, int from = 0)
{
    // The cast keeps the comparison signed; a `from` at or past the end yields -1.
    for (int i = from; i < (int)sndcalls.size(); i++)
        if (sndcalls[i].call == name) return i;
    return -1;
}

// The calls made since log entry `from`.
std::vector<SndCall> Since(size_t from)
{
    // `from` must not exceed the log's size; each mark below is taken from sndcalls.size() just
    // before the calls under test.
    return std::vector<SndCall>(sndcalls.begin() + from, sndcalls.end());
}

// Runs init_sound with stdout captured and returns what it printed.
std::string InitPrinting()
{
    testing::internal::CaptureStdout();
    init_sound();
    return testing::internal::GetCapturedStdout();
}

// The process's stdout goes where the death test looks: its stderr.
void InitWithStdoutOnStderr()
{
    // EXPECT_EXIT matches its pattern against the child's stderr, so stdout is pointed there
    // first; init_sound's message is printed to stdout before it exits.
    dup2(2, 1);
    init_sound();
}

class Banks : public testing::Test
{
  protected:
    // Indices such as sndcalls[2] and the exact call counts below assume the log is reset before
    // each test.
    void SetUp() override { SndRecordReset(); }
};

TEST_F(Banks, StartUpTunesInitialisesAndLoadsEverySoundInOrder)
{
    // A non-stereo mode, so the check on SetSpeakerMode can tell a kept mode from the stereo
    // fallback.
    sndknobs.speakermode = 6;
    EXPECT_EQ(InitPrinting(), "");

    std::vector<std::string> head = CallNames();
    // Keeps only the first six names; the file loads follow them.
    head.resize(6);
    EXPECT_EQ(head,
              (std::vector<std::string>{"FMOD_System_Create", "FMOD_System_GetVersion",
                                        "FMOD_System_GetDriverCaps", "FMOD_System_SetSpeakerMode",
                                        "FMOD_System_GetDriverInfo", "FMOD_System_Init"}));
    EXPECT_EQ(sndcalls[2].args[0], 0) << "driver 0";
    EXPECT_EQ(sndcalls[3].value, 6) << "the control panel's speaker mode is kept";
    // Driver 0 again, with a 256-entry name buffer.
    EXPECT_EQ(sndcalls[4].args, (std::vector<long>{0, 256}));
    // 100 voices and no init flags; the stereo retry passes these same arguments.
    EXPECT_EQ(sndcalls[5].args, (std::vector<long>{100, 0}));

    const std::vector<std::string> files = AllFiles();
    const std::vector<SndCall> creates = CallsOf("FMOD_System_CreateSound");
    const std::vector<SndCall> modes = CallsOf("FMOD_Sound_SetMode");
    ASSERT_EQ(creates.size(), files.size());
    ASSERT_EQ(modes.size(), files.size());
    for (size_t i = 0; i < files.size(); i++) {
        SCOPED_TRACE(files[i]);
        EXPECT_EQ(creates[i].path, files[i]);
        EXPECT_EQ(creates[i].value, (long)SND_DEFAULT);
        EXPECT_EQ(creates[i].result, SND_OK);
        EXPECT_EQ(modes[i].path, files[i]) << "each sound's mode is set right after it loads";
        // Load positions 4 to 6 are the tracks, the only sounds set to loop.
        const bool music = i >= 4 && i < 7;
        EXPECT_EQ(modes[i].value, (long)(music ? SND_LOOP_NORMAL : SND_LOOP_OFF));
    }
    // Every file is handed over before the first wait, so they all decode at once.
    const std::vector<SndCall> readies = CallsOf("FMOD_Sound_Ready");
    ASSERT_EQ(readies.size(), files.size());
    for (size_t i = 0; i < files.size(); i++)
        EXPECT_EQ(readies[i].path, files[i]);
    // With 39 files, the 6 set-up calls and 39 create/mode pairs fill indices 0 to 83, so the
    // first Ready must be at 84; no wait is interleaved with the loads.
    EXPECT_EQ(FindCall("FMOD_Sound_Ready"), (int)(6 + 2 * files.size()));
    // Then the narration's lengths, for the captions, once every clip is ready.
    const std::vector<SndCall> lengths = CallsOf("FMOD_Sound_GetLength");
    ASSERT_EQ(lengths.size(), (size_t)NARRATIONCOUNT);
    // 6 + 3 × 39 = 123: the lengths come only after all 39 Ready calls.
    EXPECT_EQ(FindCall("FMOD_Sound_GetLength"), (int)(6 + 3 * files.size()));
    for (int i = 0; i < NARRATIONCOUNT; i++) {
        // Clip i is load position 7 + i, e.g. clip 18 is speech19.ogg.
        EXPECT_EQ(lengths[i].path, files[7 + i]);
        EXPECT_EQ(lengths[i].args, (std::vector<long>{SND_TIMEUNIT_MS}));
    }
    // 123 + 32 clips = 155 calls; any play or volume call would add to it.
    EXPECT_EQ(sndcalls.size(), 6 + 3 * files.size() + NARRATIONCOUNT)
        << "nothing is played at start-up";
}

// Each clip's length as the layer measured it; a clip that did not load has none. On a
// machine without sound the clips are still measured, and a play counts as started.
TEST_F(Banks, NarrationLengthsComeFromTheLoadedClips)
{
    // The same checks run once with working output and once with a first init that fails.
    for (bool mute : {false, true}) {
        SCOPED_TRACE(mute ? "no output" : "output");
        SndRecordReset();
        if (mute) sndknobs.initresults = {SND_ERR_OUTPUT_INIT};
        // 4321 is the length given to every clip without its own entry in `lengths`.
        sndknobs.length = 4321;
        sndknobs.lengths = {{"sound/speech19.ogg", 16000}};
        // die2.ogg is load position 30, i.e. clip 30 − 7 = 23, which is why narration_length[23]
        // must stay 0.
        sndknobs.badfiles = {"sound/die2.ogg"};
        init_sound();
        EXPECT_EQ(narration_length[0], 4321u);
        EXPECT_EQ(narration_length[18], 16000u);
        EXPECT_EQ(narration_length[23], 0u) << "not loaded";

        // narration_starts counts each start even with no output, so it must rise by one in both
        // passes.
        const int starts = narration_starts;
        play_narration(18);
        EXPECT_EQ(narration_clip, 18);
        EXPECT_EQ(narration_starts, starts + 1);
        // Sounds reach the recorder's output only when the system started.
        EXPECT_EQ(SndPlayedPaths().empty(), mute);
        stop_narration();
        EXPECT_EQ(narration_clip, -1);
        release_sound();
    }
}

// Emulated output gets the long buffer; "SigmaTel" anywhere in the name, spelled exactly so,
// gets the floating-point format. Both come before the system initialises.
TEST_F(Banks, DriverTuningFollowsCapsAndName)
{
    struct Case {
        unsigned caps;
        const char *name;
        bool longbuffer;
        bool sigmatel;
    };
    // The name test is a case-sensitive substring match: "SigmaTel" inside a longer name counts,
    // other spellings and casings do not.
    const Case cases[] = {
        {SND_CAPS_HARDWARE_EMULATED, "Recording Output", true, false},
        {0x1 | 0x4, "Recording Output", false, false},
        {0, "SigmaTel", false, true},
        {SND_CAPS_HARDWARE_EMULATED, "Realtek SigmaTel STAC9750 (rev 2)", true, true},
        {0, "sigmatel", false, false},
        {0, "SIGMATEL Audio", false, false},
        {0, "Sigma Tel", false, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        SndRecordReset();
        sndknobs.caps = k.caps;
        sndknobs.drivername = k.name;
        init_sound();
        // Each index is -1 when the call never happened; a Case that expects no DSP or format call
        // relies on that.
        const int info = FindCall("FMOD_System_GetDriverInfo");
        const int init = FindCall("FMOD_System_Init");
        const int dsp = FindCall("FMOD_System_SetDSPBufferSize");
        const int format = FindCall("FMOD_System_SetSoftwareFormat");
        EXPECT_EQ(dsp >= 0, k.longbuffer);
        if (dsp >= 0) {
            EXPECT_EQ(sndcalls[dsp].args, (std::vector<long>{1024, 10}));
            // The buffer size is set before GetDriverInfo, hence before init.
            EXPECT_LT(dsp, info);
        }
        EXPECT_EQ(format >= 0, k.sigmatel);
        if (format >= 0) {
            EXPECT_EQ(sndcalls[format].args, (std::vector<long>{48000, 5, 0, 0, 1}));
            // The software format must sit between the driver query and init.
            EXPECT_GT(format, info);
            EXPECT_LT(format, init);
        }
        release_sound();
    }
}

TEST_F(Banks, FirstInitFailingWith57IsRetriedInStereo)
{
    sndknobs.speakermode = 6;
    // Results are handed out one per init call: the first gets 57, the retry 0.
    sndknobs.initresults = {57, 0};
    EXPECT_EQ(InitPrinting(), "");

    const int first = FindCall("FMOD_System_Init");
    ASSERT_GE(first, 0);
    EXPECT_EQ(sndcalls[first].result, 57);
    // The fallback is exactly SetSpeakerMode(stereo) followed by a second init, with nothing in
    // between.
    ASSERT_EQ(sndcalls[first + 1].call, "FMOD_System_SetSpeakerMode");
    EXPECT_EQ(sndcalls[first + 1].value, SND_SPEAKERMODE_STEREO);
    ASSERT_EQ(sndcalls[first + 2].call, "FMOD_System_Init");
    EXPECT_EQ(sndcalls[first + 2].args, (std::vector<long>{100, 0}));
    EXPECT_EQ(sndcalls[first + 2].result, SND_OK);
    // After a successful retry the loads go on and succeed.
    EXPECT_EQ(CallsOf("FMOD_System_CreateSound").back().result, SND_OK);
}

TEST_F(Banks, SecondInitFailureEndsTheProcessWithTheMessage)
{
    sndknobs.initresults = {57, 57};
    // The anchored pattern requires the full message, including the space before the newline, and
    // nothing else on stderr.
    EXPECT_EXIT(InitWithStdoutOnStderr(), testing::ExitedWithCode(255),
                "^FMOD error! \\(57\\) Error creating hardware sound buffer\\. \n$");
}

// Without output the game runs on silently; the banks then play into a system that never
// started, and nothing reaches the player or the process.
TEST_F(Banks, AnyOtherInitFailureGoesOnSilently)
{
    sndknobs.initresults = {SND_ERR_OUTPUT_INIT};
    EXPECT_EQ(InitPrinting(), "");
    EXPECT_EQ(CallsOf("FMOD_System_Init").size(), 1u);
    // The stereo retry is reserved for result 57; this error gets no second SetSpeakerMode.
    EXPECT_TRUE(CallsOf("FMOD_System_SetSpeakerMode").size() == 1) << "no stereo retry";
    EXPECT_EQ(CallsOf("FMOD_System_CreateSound").size(), 39u) << "loading is still attempted";

    play_music(0);
    play_narration(0);
    play_effect(1);
    stop_music();
    stop_effects();
    stop_narration();
    release_sound();
    // Plays, stops and release all run without error, and no sound is heard.
    EXPECT_TRUE(SndPlayedPaths().empty());
}

// Every result that start-up examines, other than the first init's, is fatal.
TEST_F(Banks, FailingStartUpCallEndsTheProcessWithItsText)
{
    struct Case {
        const char *call;
        int result;
        const char *message;
    };
    // An unlisted result such as 999 still ends the process, with "Unknown error." as its text.
    const Case cases[] = {
        {"FMOD_System_Create", SND_ERR_MEMORY, "^FMOD error! \\(205\\) Not enough memory\\.\n$"},
        {"FMOD_System_GetVersion", 999, "^FMOD error! \\(999\\) Unknown error\\.\n$"},
        {"FMOD_System_GetDriverCaps", SND_ERR_INVALID_PARAM, "^FMOD error! \\(201\\) "},
        {"FMOD_System_SetSpeakerMode", SND_ERR_INVALID_PARAM, "^FMOD error! \\(201\\) "},
        {"FMOD_System_SetDSPBufferSize", SND_ERR_MEMORY, "^FMOD error! \\(205\\) "},
        {"FMOD_System_GetDriverInfo", SND_ERR_NOT_READY, "^FMOD error! \\(202\\) "},
        {"FMOD_System_SetSoftwareFormat", SND_ERR_INVALID_PARAM, "^FMOD error! \\(201\\) "},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.call);
        SndRecordReset();
        // Emulated caps and a SigmaTel name make start-up reach SetDSPBufferSize and
        // SetSoftwareFormat, so those two can be failed as well.
        sndknobs.caps = SND_CAPS_HARDWARE_EMULATED;
        sndknobs.drivername = "SigmaTel";
        sndknobs.failcall = k.call;
        sndknobs.failcall_result = k.result;
        EXPECT_EXIT(InitWithStdoutOnStderr(), testing::ExitedWithCode(255), k.message);
    }
}

TEST_F(Banks, OldVersionIsReportedOnceAndStartUpGoesOn)
{
    sndknobs.version = 0x41806;
    // Both versions print as eight hex digits, so 0x41806 appears as 00041806 against the required
    // 00041807.
    EXPECT_EQ(InitPrinting(), "Error!  You are using an old version of FMOD 00041806.  This "
                              "program requires 00041807\n");
    // The warning does not stop start-up; all 39 loads still happen.
    EXPECT_EQ(CallsOf("FMOD_System_CreateSound").size(), 39u);
    release_sound();

    SndRecordReset();
    sndknobs.version = 0x41807;
    // The exact required version prints nothing.
    EXPECT_EQ(InitPrinting(), "");
}

TEST_F(Banks, EffectRestartsOnlyItselfAtThreeTenths)
{
    init_sound();
    play_effect(0);
    // The last call of play_effect(0) is its volume call, which carries the voice the effect plays
    // on.
    const int firstvoice = sndcalls.back().voice;
    play_effect(1);
    const size_t mark = sndcalls.size();
    play_effect(0);

    const std::vector<SndCall> calls = Since(mark);
    // A replay is exactly stop, play, volume; the other effect's channel is not touched.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].call, "FMOD_Channel_Stop");
    EXPECT_EQ(calls[0].voice, firstvoice);
    EXPECT_TRUE(calls[0].live) << "the explosion still playing is cut and restarted";
    EXPECT_EQ(calls[1].call, "FMOD_System_PlaySound");
    EXPECT_EQ(calls[1].path, EFFECT[0]);
    EXPECT_EQ(calls[1].value, (long)SND_LOOP_OFF);
    EXPECT_EQ(calls[2].call, "FMOD_Channel_SetVolume");
    EXPECT_EQ(calls[2].voice, calls[1].voice);
    EXPECT_FLOAT_EQ(calls[2].volume, 0.3f);
    EXPECT_TRUE(SndIsPlaying(EFFECT[0]));
    EXPECT_TRUE(SndIsPlaying(EFFECT[1])) << "another effect plays on";
    EXPECT_FLOAT_EQ(SndVolumeOf(EFFECT[1]), 0.3f);
}

TEST_F(Banks, MusicStopsTheWholeBankAndLoopsAtOneTenth)
{
    init_sound();
    play_effect(3);
    play_music(0);
    size_t mark = sndcalls.size();
    // A new track first stops all three music channels, then plays and sets its volume: 3 + 2 = 5
    // calls.
    play_music(1);

    std::vector<SndCall> calls = Since(mark);
    ASSERT_EQ(calls.size(), 5u);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(calls[i].call, "FMOD_Channel_Stop");
    EXPECT_TRUE(calls[0].live) << "the intro stops";
    EXPECT_EQ(calls[3].path, MUSIC[1]);
    EXPECT_EQ(calls[3].value, (long)SND_LOOP_NORMAL);
    EXPECT_FLOAT_EQ(calls[4].volume, 0.1f);
    EXPECT_FALSE(SndIsPlaying(MUSIC[0]));
    EXPECT_TRUE(SndIsPlaying(EFFECT[3])) << "music leaves the effects alone";

    mark = sndcalls.size();
    play_music(1);
    calls = Since(mark);
    // Replaying track 1: calls[0] stops the idle intro channel, calls[1] cuts the live track 1
    // before it restarts.
    EXPECT_TRUE(calls[1].live) << "the same track starts again from its beginning";
    EXPECT_EQ(calls[1].path, MUSIC[1]);
    EXPECT_TRUE(SndIsPlaying(MUSIC[1]));
    EXPECT_FLOAT_EQ(SndVolumeOf(MUSIC[1]), 0.1f);
}

TEST_F(Banks, NarrationCutsTheClipPlayingAndKeepsFullVolume)
{
    init_sound();
    play_music(0);
    play_narration(0);
    size_t mark = sndcalls.size();
    // Clip 25 is load position 32, i.e. die4.ogg (die1 is 29).
    play_narration(25);

    std::vector<SndCall> calls = Since(mark);
    // Every one of the 32 narration channels is stopped, live or not, before the play.
    ASSERT_EQ(calls.size(), 33u) << "32 stops, then the play, and no volume call";
    EXPECT_TRUE(calls[0].live) << "clip 0 is cut off";
    for (int i = 1; i < 32; i++)
        EXPECT_FALSE(calls[i].live);
    EXPECT_EQ(calls[32].call, "FMOD_System_PlaySound");
    EXPECT_EQ(calls[32].path, "sound/die4.ogg");
    EXPECT_FALSE(SndIsPlaying("sound/speech1.ogg"));
    EXPECT_TRUE(SndIsPlaying(MUSIC[0]));
    EXPECT_FLOAT_EQ(SndVolumeOf("sound/die4.ogg"), 1.0f);
    // The single volume call comes from play_music(0): narration never sets one.
    EXPECT_TRUE(CallsOf("FMOD_Channel_SetVolume").size() == 1) << "only the music's";
}

// A channel handle kept after its sound ended names a voice that a later sound may take;
// stopping through it must leave that sound alone.
TEST_F(Banks, EndedEffectNeverCutsTheSoundThatTookItsVoice)
{
    init_sound();
    play_effect(2);
    // play_effect ends with PlaySound then SetVolume, so size − 2 is the play, which holds the
    // voice.
    const int voice = sndcalls[sndcalls.size() - 2].voice;
    // Ends the sound on that voice and frees it for the next play.
    SndRecordFinish(voice);
    play_narration(4);
    ASSERT_EQ(sndcalls.back().voice, voice) << "the freed voice is reused";

    // Replaying effect 2 stops through the stale handle first; the narration now on that voice
    // must survive it.
    play_effect(2);
    EXPECT_TRUE(SndIsPlaying("sound/speech5.ogg"));
    stop_effects();
    EXPECT_TRUE(SndIsPlaying("sound/speech5.ogg"));
    EXPECT_FALSE(SndIsPlaying(EFFECT[2]));
}

TEST_F(Banks, StoppingQuietBanksDoesNothing)
{
    init_sound();
    play_effect(0);
    SndRecordFinish(sndcalls[sndcalls.size() - 2].voice);
    const size_t mark = sndcalls.size();
    stop_music();
    stop_effects();
    stop_narration();

    const std::vector<SndCall> calls = Since(mark);
    // 3 music, 4 effect and 32 narration channels are each stopped, and none is live.
    ASSERT_EQ(calls.size(), 3u + 4u + 32u);
    for (const SndCall &c : calls) {
        EXPECT_EQ(c.call, "FMOD_Channel_Stop");
        EXPECT_FALSE(c.live);
    }
    EXPECT_EQ(calls[3].path, EFFECT[0]) << "the ended effect's slot, slot 0 first";
    // Effect 1 never played, so its slot's handle names no voice.
    EXPECT_EQ(calls[4].voice, -1) << "never played: an empty handle";
}

// A file may be refused when it is handed over or found spoilt while it decodes; either way
// its slot stays silent, and every sound that was made is released exactly once.
TEST_F(Banks, FileThatFailsToLoadLeavesASilentSlot)
{
    const std::vector<std::string> bad = {"sound/shot.wav", "sound/intro.xm", "sound/speech3.ogg"};
    for (bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "spoilt");
        SndRecordReset();
        (refused ? sndknobs.badfiles : sndknobs.spoiltfiles) = bad;
        EXPECT_EQ(InitPrinting(), "");
        EXPECT_EQ(CallsOf("FMOD_System_CreateSound").size(), 39u) << "loading goes on past them";

        play_effect(1);
        play_music(0);
        play_narration(2);
        stop_effects();
        stop_music();
        stop_narration();
        play_effect(0);
        // Effect 1, track 0 and clip 2 are the bad files, so only effect 0 is heard.
        EXPECT_EQ(SndPlayedPaths(), (std::vector<std::string>{EFFECT[0]}));
        release_sound();
        std::vector<std::string> released;
        // Only releases that succeeded count, to check each made sound is freed once.
        for (const SndCall &c : CallsOf("FMOD_Sound_Release"))
            if (c.result == SND_OK) released.push_back(c.path);
        std::sort(released.begin(), released.end());
        std::vector<std::string> made = AllFiles();
        // A refused file never yields a sound, so it has nothing to release; a spoilt one was made
        // and is released.
        if (refused)
            for (const std::string &b : bad)
                made.erase(std::find(made.begin(), made.end(), b));
        std::sort(made.begin(), made.end());
        EXPECT_EQ(released, made);
    }
}

TEST_F(Banks, ReleaseFreesEverySoundInLoadOrderThenTheSystem)
{
    init_sound();
    play_music(2);
    play_effect(0);
    play_narration(9);
    const size_t mark = sndcalls.size();
    release_sound();

    const std::vector<SndCall> calls = Since(mark);
    const std::vector<std::string> files = AllFiles();
    // 39 sound releases, then Close, then the system's own Release, and nothing else.
    ASSERT_EQ(calls.size(), files.size() + 2);
    for (size_t i = 0; i < files.size(); i++) {
        EXPECT_EQ(calls[i].call, "FMOD_Sound_Release");
        EXPECT_EQ(calls[i].path, files[i]);
        EXPECT_EQ(calls[i].result, SND_OK);
    }
    EXPECT_EQ(calls[files.size()].call, "FMOD_System_Close");
    EXPECT_EQ(calls[files.size() + 1].call, "FMOD_System_Release");
    EXPECT_FALSE(SndIsPlaying(MUSIC[2])) << "releasing a sound silences it";
}

// Tests of other parts play sounds without starting the sound system.
TEST_F(Banks, CallsWithoutInitAreHarmless)
{
    play_effect(0);
    play_music(1);
    play_narration(3);
    stop_effects();
    stop_music();
    stop_narration();
    EXPECT_TRUE(SndPlayedPaths().empty());
    // No play has been recorded, so the last played path is empty.
    EXPECT_EQ(SndLastPlayed(), "");
}

TEST_F(Banks, OutOfRangeNumbersPlayNothing)
{
    init_sound();
    const size_t mark = sndcalls.size();
    // Each count is one past the last valid number, and -1 is below the first; none of them may
    // reach the layer at all.
    play_effect(SOUNDCOUNT);
    play_music(-1);
    play_narration(NARRATIONCOUNT);
    EXPECT_EQ(sndcalls.size(), mark);
}

} // namespace
