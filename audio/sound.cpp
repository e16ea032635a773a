// The three sound banks (effects, music, narration) and their play and stop rules.
#include "audio/sound.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/sndlayer.h"

constexpr unsigned FMOD_VERSION = 0x41807;      // the oldest sound library the banks were tuned on
constexpr int MAXCHANNELS = 100;                // voices mixed at once
constexpr int DEFAULTDRIVER = 0;                // the system's default output device
constexpr unsigned EMULATEDBUFFERLENGTH = 1024; // samples per mixing buffer on emulated output
constexpr int EMULATEDNUMBUFFERS = 10;          // and how many of them
constexpr int DRIVERNAMELEN = 256;              // room for the output device's name
constexpr int SIGMATELRATE = 48000;             // the mixing rate SigmaTel chips need
constexpr float EFFECTVOLUME = 0.3f;            // effects sit under the narrator
constexpr float MUSICVOLUME = 0.1f;             // music sits under everything

SndSystem *fmod_system;                       // the one sound system, null until init_sound
unsigned version;                             // the sound library's version, read at start-up
SndSound *fmod_sound[SOUNDCOUNT];             // effects bank; null for a file that did not load
SndChannel sound_channel[SOUNDCOUNT];         // per effect, the channel of its latest play
SndSound *fmod_music[MUSICCOUNT];             // music bank
SndChannel music_channel[MUSICCOUNT];         // per track, the channel of its latest play
SndSound *fmod_narration[NARRATIONCOUNT];     // narration bank
SndChannel narration_channel[NARRATIONCOUNT]; // per clip, the channel of its latest play
unsigned narration_length[NARRATIONCOUNT];    // per clip, its milliseconds; 0: not loaded
int narration_clip = -1;                      // the clip started last; -1: none, or stopped
int narration_starts;                         // narration plays so far

// The callers pass bank numbers, so each table's order is fixed.
const char *const sound_path[] = {
    "sound/explode.wav", // 0: the craft crashes
    "sound/shot.wav",    // 1: play starts
    "sound/send.wav",    // 2: the user's chat line is sent
    "sound/receive.wav", // 3: the contact's chat line arrives
};
static_assert(sizeof(sound_path) / sizeof(sound_path[0]) == SOUNDCOUNT);

const char *const music_path[] = {
    "sound/intro.xm", // 0: from start-up until play starts
    "sound/music.xm", // 1: while the craft races
    "sound/dead.xm",  // 2: after a crash
};
static_assert(sizeof(music_path) / sizeof(music_path[0]) == MUSICCOUNT);

const char *const narration_path[] = {
    // 0-21: the narrator's script, clip n is speech(n + 1)
    "sound/speech1.ogg",
    "sound/speech2.ogg",
    "sound/speech3.ogg",
    "sound/speech4.ogg",
    "sound/speech5.ogg",
    "sound/speech6.ogg",
    "sound/speech7.ogg",
    "sound/speech8.ogg",
    "sound/speech9.ogg",
    "sound/speech10.ogg",
    "sound/speech11.ogg",
    "sound/speech12.ogg",
    "sound/speech13.ogg",
    "sound/speech14.ogg",
    "sound/speech15.ogg",
    "sound/speech16.ogg",
    "sound/speech17.ogg",
    "sound/speech18.ogg",
    "sound/speech19.ogg",
    "sound/speech20.ogg",
    "sound/speech21.ogg",
    "sound/speech22.ogg",
    // 22-26: after a crash
    "sound/die1.ogg",
    "sound/die2.ogg",
    "sound/die3.ogg",
    "sound/die4.ogg",
    "sound/die5.ogg",
    // 27-31: back in the race after a restart
    "sound/backin1.ogg",
    "sound/backin2.ogg",
    "sound/backin3.ogg",
    "sound/backin4.ogg",
    "sound/backin5.ogg",
};
static_assert(sizeof(narration_path) / sizeof(narration_path[0]) == NARRATIONCOUNT);

// The texts of the sound layer's result codes.
struct ErrorText {
    SndResult code;
    const char *text;
};
const ErrorText errortexts[] = {
    {SND_OK, "No errors."},
    {SND_ERR_OUTPUT_CREATEBUFFER, "Error creating hardware sound buffer. "},
    {SND_ERR_INVALID_PARAM, "A null handle or an argument out of range was passed."},
    {SND_ERR_NOT_READY, "The sound system has not been initialised."},
    {SND_ERR_OUTPUT_INIT, "No audio output device could be opened."},
    {SND_ERR_FILE, "The sound file is missing or cannot be decoded."},
    {SND_ERR_MEMORY, "Not enough memory."},
    {SND_ERR_NO_CHANNEL, "Every channel is busy."},
};

const char *FMOD_ErrorString(SndResult result)
{
    for (const ErrorText &e : errortexts)
        if (e.code == result) return e.text;
    return "Unknown error.";
}

// Start-up cannot go on without a working sound system, so any failure ends the process
// before the screen mode changes; nothing is released, the process exit does that.
static void ERRCHECK(SndResult result)
{
    if (result == SND_OK) return;
    printf("FMOD error! (%d) %s\n", result, FMOD_ErrorString(result));
    exit(-1);
}

// Steps 4 to 8: fit the system to the default output device before it opens.
static void TuneToDriver()
{
    unsigned caps = 0;
    int speakermode = SND_SPEAKERMODE_STEREO;
    ERRCHECK(FMOD_System_GetDriverCaps(fmod_system, DEFAULTDRIVER, &caps, nullptr, nullptr,
                                       &speakermode));
    ERRCHECK(FMOD_System_SetSpeakerMode(fmod_system, speakermode));

    // Emulated output lags; a longer mixing buffer keeps it from stuttering.
    if (caps & SND_CAPS_HARDWARE_EMULATED)
        ERRCHECK(
            FMOD_System_SetDSPBufferSize(fmod_system, EMULATEDBUFFERLENGTH, EMULATEDNUMBUFFERS));

    char name[DRIVERNAMELEN] = "";
    ERRCHECK(FMOD_System_GetDriverInfo(fmod_system, DEFAULTDRIVER, name, DRIVERNAMELEN, nullptr));
    name[DRIVERNAMELEN - 1] = '\0';

    // SigmaTel chips crackle at other rates or with integer mixing. The linear resampling asked
    // for with it was a driver quirk of the original mixer: the layers keep the rate and resample
    // with their own best filter (sndlayer_openal.cpp).
    if (strstr(name, "SigmaTel"))
        ERRCHECK(FMOD_System_SetSoftwareFormat(fmod_system, SIGMATELRATE, SND_SOUND_FORMAT_PCMFLOAT,
                                               0, 0, SND_DSP_RESAMPLER_LINEAR));
}

// A sound that fails to load leaves a null slot; every later call on it does nothing.
static void LoadSound(const char *path, unsigned loopmode, SndSound **sound, SndChannel *channel)
{
    *channel = SndChannel();
    *sound = nullptr;
    FMOD_System_CreateSound(fmod_system, path, SND_DEFAULT, nullptr, sound);
    FMOD_Sound_SetMode(*sound, loopmode);
}

// The layer decodes every bank at once; a sound that turns out spoilt empties its slot too.
static void AwaitBank(SndSound **sounds, int count)
{
    for (int i = 0; i < count; i++)
        if (sounds[i] && FMOD_Sound_Ready(sounds[i]) != SND_OK) {
            FMOD_Sound_Release(sounds[i]);
            sounds[i] = nullptr;
        }
}

// The lengths come from the sounds as loaded (or, on a mute system, from their headers), so
// they cannot go stale against the files.
static void MeasureNarration()
{
    for (int i = 0; i < NARRATIONCOUNT; i++) {
        narration_length[i] = 0;
        if (fmod_narration[i] && FMOD_Sound_GetLength(fmod_narration[i], &narration_length[i],
                                                      SND_TIMEUNIT_MS) != SND_OK)
            narration_length[i] = 0;
    }
}

void init_sound()
{
    ERRCHECK(FMOD_System_Create(&fmod_system));
    ERRCHECK(FMOD_System_GetVersion(fmod_system, &version));
    if (version < FMOD_VERSION)
        printf("Error!  You are using an old version of FMOD %08x.  This program requires %08x\n",
               version, FMOD_VERSION);

    TuneToDriver();

    // 57: the device cannot take the user's speaker mode; plain stereo it can.
    // Any other failure leaves a silent game rather than no game.
    SndResult result = FMOD_System_Init(fmod_system, MAXCHANNELS, 0, nullptr);
    if (result == SND_ERR_OUTPUT_CREATEBUFFER) {
        ERRCHECK(FMOD_System_SetSpeakerMode(fmod_system, SND_SPEAKERMODE_STEREO));
        ERRCHECK(FMOD_System_Init(fmod_system, MAXCHANNELS, 0, nullptr));
    }

    for (int i = 0; i < SOUNDCOUNT; i++)
        LoadSound(sound_path[i], SND_LOOP_OFF, &fmod_sound[i], &sound_channel[i]);
    for (int i = 0; i < MUSICCOUNT; i++)
        LoadSound(music_path[i], SND_LOOP_NORMAL, &fmod_music[i], &music_channel[i]);
    for (int i = 0; i < NARRATIONCOUNT; i++)
        LoadSound(narration_path[i], SND_LOOP_OFF, &fmod_narration[i], &narration_channel[i]);
    // Every play must start at once, so start-up goes on only when every sound is ready.
    AwaitBank(fmod_sound, SOUNDCOUNT);
    AwaitBank(fmod_music, MUSICCOUNT);
    AwaitBank(fmod_narration, NARRATIONCOUNT);
    MeasureNarration();
}

static void StopBank(SndChannel *channels, int count)
{
    for (int i = 0; i < count; i++)
        FMOD_Channel_Stop(channels[i]);
}

static void StartSound(SndSound *sound, SndChannel *channel)
{
    FMOD_System_PlaySound(fmod_system, SND_CHANNEL_FREE, sound, false, channel);
}

void play_effect(int n)
{
    if (n < 0 || n >= SOUNDCOUNT) return;
    FMOD_Channel_Stop(sound_channel[n]);
    StartSound(fmod_sound[n], &sound_channel[n]);
    FMOD_Channel_SetVolume(sound_channel[n], EFFECTVOLUME);
}

void play_music(int n)
{
    if (n < 0 || n >= MUSICCOUNT) return;
    stop_music();
    StartSound(fmod_music[n], &music_channel[n]);
    FMOD_Channel_SetVolume(music_channel[n], MUSICVOLUME);
}

// Narration keeps a new channel's full volume so the narrator stands out over the music.
void play_narration(int n)
{
    if (n < 0 || n >= NARRATIONCOUNT) return;
    stop_narration();
    StartSound(fmod_narration[n], &narration_channel[n]);
    narration_clip = n;
    narration_starts++;
}

void stop_effects()
{
    StopBank(sound_channel, SOUNDCOUNT);
}

void stop_music()
{
    StopBank(music_channel, MUSICCOUNT);
}

void stop_narration()
{
    StopBank(narration_channel, NARRATIONCOUNT);
    narration_clip = -1;
}

static void ReleaseBank(SndSound **sounds, SndChannel *channels, int count)
{
    for (int i = 0; i < count; i++) {
        FMOD_Sound_Release(sounds[i]);
        sounds[i] = nullptr;
        channels[i] = SndChannel();
    }
}

// Releasing a sound stops its channels, so none is stopped first. The slots are emptied so
// that a stray call after shutdown finds nothing to touch.
void release_sound()
{
    ReleaseBank(fmod_sound, sound_channel, SOUNDCOUNT);
    ReleaseBank(fmod_music, music_channel, MUSICCOUNT);
    ReleaseBank(fmod_narration, narration_channel, NARRATIONCOUNT);
    FMOD_System_Close(fmod_system);
    FMOD_System_Release(fmod_system);
    fmod_system = nullptr;
}
