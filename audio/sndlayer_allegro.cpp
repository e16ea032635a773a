// Our sound layer on Allegro's own digital sound: sounds decoded whole into SAMPLEs, played on a
// pool of Allegro voices that its mixer sums; no library beyond Allegro and the decoders.
#include "audio/sndlayer.h"

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "audio/decode.h"
#include "audio/sndsettings.h"

constexpr int MAXVOICES = 1024;   // bound on the pool a caller may ask for
constexpr int FULLVOLUME = 255;   // Allegro's voice volume for 1.0
constexpr int CENTRE = 128;       // Allegro's pan for the middle
constexpr int SIGNBIT = 0x8000;   // Allegro's 16-bit samples are unsigned, ours signed
constexpr int VOICESCALE = 0;     // a lone voice at full volume plays as loud as it was recorded
constexpr int MIDIDEFAULT = -1;   // no MIDI is played: its driver keeps its own default
constexpr int RATEOVERRIDE = 128; // room for the configuration text that sets the mixing rate

struct SndSystem;
static SndSystem *soundowner; // the system holding Allegro's digital sound, which exists once

// One system: the settings given before Init, then the voices while the output is open.
struct SndSystem {
    SndSettings settings;               // what the banks asked for before Init
    bool open = false;                  // true while this system holds Allegro's digital sound
    bool mute = false;                  // Init found no output: sounds are measured, never played
    std::vector<int> voices;            // per pool voice, its Allegro voice; -1 until first used
    std::vector<unsigned> gens;         // per pool voice, bumped by every play
    std::vector<SndSound *> voicesound; // per pool voice, the sound whose SAMPLE it holds
    std::vector<char> started;          // per pool voice, played and not stopped since
    std::vector<SndSound *> sounds;     // every live sound, freed with the system
};

struct SndSound {
    SndSystem *sys;
    SAMPLE *sample;  // null when made while mute, or once the output closed under it
    unsigned mode;   // SND_LOOP_NORMAL loops every later play
    unsigned length; // milliseconds of one play
};

// The voice a handle names, or -1 when the handle is empty, stale or its system closed.
static int VoiceOf(SndChannel channel)
{
    const SndSystem *sys = channel.sys;
    if (!sys || !sys->open || channel.voice < 0 || channel.voice >= (int)sys->voices.size())
        return -1;
    return sys->gens[channel.voice] == channel.gen ? channel.voice : -1;
}

// A voice is busy from its play until it is stopped or its sound has run out.
static bool VoiceBusy(const SndSystem *system, int voice)
{
    return system->started[voice] && voice_get_position(system->voices[voice]) >= 0;
}

// Silences the voice and makes every handle to it stale; it keeps its Allegro voice.
static void StopVoice(SndSystem *system, int voice)
{
    if (system->voices[voice] >= 0) voice_stop(system->voices[voice]);
    system->started[voice] = false;
    system->gens[voice]++;
}

// Gives the Allegro voice back, so that the SAMPLE it holds may be destroyed.
static void FreeVoice(SndSystem *system, int voice)
{
    StopVoice(system, voice);
    if (system->voices[voice] >= 0) deallocate_voice(system->voices[voice]);
    system->voices[voice] = -1;
    system->voicesound[voice] = nullptr;
}

// Puts the sound on the pool voice and starts it from the beginning at full volume.
static bool StartVoice(SndSystem *system, int voice, SndSound *sound)
{
    int &v = system->voices[voice];
    if (v < 0)
        v = allocate_voice(sound->sample);
    else
        reallocate_voice(v, sound->sample);
    if (v < 0) return false;
    system->voicesound[voice] = sound;
    voice_set_playmode(v, (sound->mode & SND_LOOP_NORMAL) ? PLAYMODE_LOOP : PLAYMODE_PLAY);
    voice_set_volume(v, FULLVOLUME);
    voice_set_pan(v, CENTRE);
    voice_set_frequency(v, sound->sample->freq);
    voice_set_position(v, 0);
    voice_start(v);
    system->started[voice] = true;
    return true;
}

// Allegro's mixer has at most DIGI_VOICES voices, and a driver that mixes in hardware may have
// fewer; install_sound refuses more than the driver gives, so the request halves until it fits.
// Returns the voices granted, 0 when there is no output (Allegro's "no sound" driver included).
static int OpenOutput(const SndSystem *system, int wanted)
{
    if (!system_driver) return 0; // Allegro itself was never started
    char rate[RATEOVERRIDE];
    if (system->settings.samplerate) {
        snprintf(rate, sizeof rate, "[sound]\nsound_freq = %d\n", system->settings.samplerate);
        override_config_data(rate, (int)strlen(rate));
    }
    set_volume_per_voice(VOICESCALE);
    int granted = 0;
    for (int n = std::min(wanted, DIGI_VOICES); n > 0; n /= 2) {
        reserve_voices(n, MIDIDEFAULT);
        if (install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) != 0) continue;
        if (digi_card != DIGI_NONE)
            granted = std::min(n, digi_driver->voices);
        else
            remove_sound();
        break;
    }
    if (system->settings.samplerate) override_config_file(nullptr);
    return granted;
}

static void CloseOutput(SndSystem *system)
{
    for (int v = 0; v < (int)system->voices.size(); v++)
        FreeVoice(system, v);
    for (SndSound *sound : system->sounds) {
        destroy_sample(sound->sample);
        sound->sample = nullptr;
    }
    remove_sound();
    soundowner = nullptr;
    system->open = false;
    system->voices.clear();
    system->gens.clear();
    system->voicesound.clear();
    system->started.clear();
}

// A SAMPLE holding the decoded sound, its signed samples turned into Allegro's unsigned ones.
static SAMPLE *MakeSample(const Pcm &pcm)
{
    const size_t frames = pcm.count / pcm.channels;
    SAMPLE *sample = create_sample(16, pcm.channels == 2, pcm.rate, (int)frames);
    if (!sample) return nullptr;
    uint16_t *out = (uint16_t *)sample->data;
    for (size_t i = 0; i < frames * pcm.channels; i++)
        out[i] = (uint16_t)(pcm.samples[i] ^ SIGNBIT);
    return sample;
}

SndSettings *SettingsOf(SndSystem *system)
{
    return system ? &system->settings : nullptr;
}

SndResult FMOD_System_Create(SndSystem **system)
{
    if (!system) return SND_ERR_INVALID_PARAM;
    *system = new (std::nothrow) SndSystem;
    return *system ? SND_OK : SND_ERR_MEMORY;
}

// Allegro names no output device before it opens one, so the name is empty.
SndResult FMOD_System_GetDriverInfo(SndSystem *system, int driver, char *name, int namelen, void *)
{
    if (!system || driver != 0 || !name || namelen <= 0) return SND_ERR_INVALID_PARAM;
    name[0] = '\0';
    return SND_OK;
}

// The pool is as large as the voices Allegro grants, which may be fewer than asked for; the
// banks only ever play on any free voice, and never need more than a handful at once.
SndResult FMOD_System_Init(SndSystem *system, int maxchannels, unsigned, void *)
{
    if (!system || system->open || maxchannels <= 0 || maxchannels > MAXVOICES)
        return SND_ERR_INVALID_PARAM;
    system->mute = true;
    if (soundowner) return SND_ERR_OUTPUT_INIT;
    const int voices = OpenOutput(system, maxchannels);
    if (!voices) return SND_ERR_OUTPUT_INIT;
    system->mute = false;
    try {
        system->voices.assign(voices, -1);
        system->gens.assign(voices, 0);
        system->voicesound.assign(voices, nullptr);
        system->started.assign(voices, false);
    } catch (const std::bad_alloc &) {
        CloseOutput(system);
        return SND_ERR_MEMORY;
    }
    system->open = true;
    soundowner = system;
    return SND_OK;
}

// The decoded samples live only in this call: once the SAMPLE has its copy they are freed.
SndResult FMOD_System_CreateSound(SndSystem *system, const char *path, unsigned mode, void *,
                                  SndSound **sound)
{
    if (sound) *sound = nullptr;
    if (!system || !path || !sound) return SND_ERR_INVALID_PARAM;
    if (!system->open && !system->mute) return SND_ERR_NOT_READY;
    SAMPLE *sample = nullptr;
    unsigned length = 0;
    if (system->open) {
        Pcm pcm;
        const SndResult decoded = Decode(path, &pcm);
        if (decoded != SND_OK) return decoded;
        length = Milliseconds(pcm.count / pcm.channels, pcm.rate);
        sample = MakeSample(pcm);
        if (!sample) return SND_ERR_MEMORY;
    } else {
        const SndResult measured = Measure(path, &length);
        if (measured != SND_OK) return measured;
    }
    SndSound *s = new (std::nothrow) SndSound{system, sample, mode, length};
    try {
        if (s) system->sounds.push_back(s);
    } catch (const std::bad_alloc &) {
        delete s;
        s = nullptr;
    }
    if (!s) {
        destroy_sample(sample);
        return SND_ERR_MEMORY;
    }
    *sound = s;
    return SND_OK;
}

SndResult FMOD_Sound_SetMode(SndSound *sound, unsigned mode)
{
    if (!sound) return SND_ERR_INVALID_PARAM;
    sound->mode = mode;
    return SND_OK;
}

// Sounds are decoded whole when they are created, so a created sound is always ready.
SndResult FMOD_Sound_Ready(SndSound *sound)
{
    return sound ? SND_OK : SND_ERR_INVALID_PARAM;
}

SndResult FMOD_Sound_GetLength(SndSound *sound, unsigned *length, unsigned lengthtype)
{
    if (!sound || !length || lengthtype != SND_TIMEUNIT_MS) return SND_ERR_INVALID_PARAM;
    *length = sound->length;
    return SND_OK;
}

// A channel that started paused could never be heard, since no call resumes one.
SndResult FMOD_System_PlaySound(SndSystem *system, int channelid, SndSound *sound, bool paused,
                                SndChannel *channel)
{
    if (channel) *channel = SndChannel();
    if (!system || !sound || sound->sys != system || paused) return SND_ERR_INVALID_PARAM;
    if (!system->open || !sound->sample) return SND_ERR_NOT_READY;
    const int count = (int)system->voices.size();
    int voice = channelid;
    if (channelid == SND_CHANNEL_FREE) {
        voice = 0;
        while (voice < count && VoiceBusy(system, voice))
            voice++;
        if (voice == count) return SND_ERR_NO_CHANNEL;
    }
    if (voice < 0 || voice >= count) return SND_ERR_INVALID_PARAM;

    StopVoice(system, voice);
    if (!StartVoice(system, voice, sound)) return SND_ERR_NO_CHANNEL;
    if (channel) *channel = SndChannel{system, voice, system->gens[voice]};
    return SND_OK;
}

// Allegro's loudest is as recorded, so a volume above 1.0 plays at 1.0.
SndResult FMOD_Channel_SetVolume(SndChannel channel, float volume)
{
    const int voice = VoiceOf(channel);
    if (voice < 0 || !std::isfinite(volume) || volume < 0.0f) return SND_ERR_INVALID_PARAM;
    const int level = (int)std::lround(std::min(volume, 1.0f) * FULLVOLUME);
    voice_set_volume(channel.sys->voices[voice], level);
    return SND_OK;
}

// A handle whose voice has played something since is stale and stops nothing; a channel
// whose sound has ended is already stopped, so stopping it again changes nothing.
SndResult FMOD_Channel_Stop(SndChannel channel)
{
    const int voice = VoiceOf(channel);
    if (voice < 0) return SND_ERR_INVALID_PARAM;
    voice_stop(channel.sys->voices[voice]);
    channel.sys->started[voice] = false;
    return SND_OK;
}

SndResult FMOD_Sound_Release(SndSound *sound)
{
    if (!sound) return SND_ERR_INVALID_PARAM;
    SndSystem *system = sound->sys;
    // Allegro would take the voices of a destroyed SAMPLE away behind the pool's back.
    for (int v = 0; v < (int)system->voicesound.size(); v++)
        if (system->voicesound[v] == sound) FreeVoice(system, v);
    destroy_sample(sound->sample);
    std::vector<SndSound *> &sounds = system->sounds;
    sounds.erase(std::remove(sounds.begin(), sounds.end(), sound), sounds.end());
    delete sound;
    return SND_OK;
}

SndResult FMOD_System_Close(SndSystem *system)
{
    if (!system) return SND_ERR_INVALID_PARAM;
    if (system->open) CloseOutput(system);
    return SND_OK;
}

// Frees the sounds the caller never released along with the system.
SndResult FMOD_System_Release(SndSystem *system)
{
    if (!system) return SND_ERR_INVALID_PARAM;
    FMOD_System_Close(system);
    for (SndSound *sound : system->sounds)
        delete sound;
    delete system;
    return SND_OK;
}
