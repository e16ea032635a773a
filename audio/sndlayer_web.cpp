// Our sound layer on Web Audio through Emscripten's OpenAL: sampled sounds decoded whole, one at
// a rest, modules played live and fed at every rest (SndWebPump), and not one thread of our own.
#include "audio/sndlayer_web.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "audio/alvoices.h"
#include "audio/decode.h"
#include "audio/sndlayer.h"
#include "audio/sndsettings.h"

constexpr int MAXVOICES = 1024; // bound on the pool a caller may ask for
// A module's opening is rendered when it loads, so a play queues it at once and renders
// nothing; the game rests many times within its 372 ms, and each rest tops the queue up.
constexpr size_t HEADFRAMES = 16384;
// Frames in each buffer the pump renders (93 ms of music): a few milliseconds' work, so a
// rest that renders several still ends well within a frame.
constexpr size_t STREAMFRAMES = 4096;
// Buffers a playing module keeps queued (743 ms): a browser that holds the page back for
// most of a second still finds music queued when it lets the game rest again.
constexpr int STREAMBUFFERS = 8;
constexpr int STEREO = 2;
// AL_SOFT_source_spatialize's switch, which both OpenAL Soft and Emscripten's OpenAL know;
// Emscripten ships no alext.h to name it.
constexpr ALenum SOURCESPATIALIZE = 0x1214;
constexpr size_t SCRATCHSAMPLES = std::max(HEADFRAMES, STREAMFRAMES) * STEREO;

// One system: the settings given before Init, then the open output and its voices.
struct SndSystem {
    SndSettings settings; // what the banks asked for before Init
    ALCdevice *device = nullptr;
    ALCcontext *context = nullptr;  // non-null while open
    AlVoices voices;                // the pool, and the modules its voices play
    std::vector<SndSound *> sounds; // every live sound, freed with the system
    bool mute = false; // Init found no output: sounds are measured, for captions, never played
};

struct SndSound {
    SndSystem *sys = nullptr;
    unsigned mode = 0; // SND_LOOP_NORMAL loops every later play
    // A sampled sound is decoded at a rest after its creation, or by its first play if that
    // comes first: decoding all of them at once would hold up the game's first frame.
    std::string pending;       // the file still to decode; empty once decoded or for a module
    SndResult result = SND_OK; // why it cannot play, once its decoding failed
    unsigned lengthms = 0;     // the whole sound's length; 0 while unknown
    ALuint buffer = 0;         // the whole sound; 0 for a module played live
    // A module played live: its file, its opening rendered once, and a module already past
    // the opening for the next play to take, so that a play renders nothing.
    std::vector<char> module;
    ALuint head = 0;
    openmpt_module *spare = nullptr;
};

static std::vector<SndSystem *> opensystems; // every system between Init and Close, pumped
static std::vector<int16_t> scratch;         // the samples of one render, before OpenAL's copy

static void MakeCurrent(SndSystem *system)
{
    if (alcGetCurrentContext() != system->context) alcMakeContextCurrent(system->context);
}

// The voice a handle names, or -1 when the handle is empty, stale or its system closed.
static int VoiceOf(SndChannel channel)
{
    SndSystem *sys = channel.sys;
    if (!sys || !sys->context) return -1;
    MakeCurrent(sys);
    return AlVoiceOf(&sys->voices, channel);
}

// Every voice is unpanned, so a sound is heard as it was recorded.
static void SetUpSources(SndSystem *system)
{
    if (!alIsExtensionPresent("AL_SOFT_source_spatialize")) return;
    for (ALuint source : system->voices.sources)
        alSourcei(source, SOURCESPATIALIZE, AL_FALSE);
}

static int16_t *Scratch()
{
    if (scratch.empty()) scratch.resize(SCRATCHSAMPLES);
    return scratch.data();
}

// A module of the bytes that has rendered the opening already, as the head buffer holds.
static openmpt_module *ModulePastHead(const std::vector<char> &bytes)
{
    openmpt_module *mod = OpenModule(bytes);
    if (mod) openmpt_module_read_interleaved_stereo(mod, MODULERATE, HEADFRAMES, Scratch());
    return mod;
}

// Renders the opening and keeps the module that rendered it for the first play; a song that
// ends within the opening becomes an ordinary whole sound.
static SndResult LoadModule(SndSound *sound, const char *path)
{
    std::vector<char> bytes;
    if (ReadModule(path, &bytes) != SND_OK) return SND_ERR_FILE;
    openmpt_module *mod = OpenModule(bytes);
    if (!mod) return SND_ERR_FILE;
    int16_t *head = Scratch();
    const size_t got = openmpt_module_read_interleaved_stereo(mod, MODULERATE, HEADFRAMES, head);
    SndResult result = got ? SND_OK : SND_ERR_FILE;
    ALuint buffer = 0;
    if (result == SND_OK) result = AlMakeBuffer(head, got * STEREO, STEREO, MODULERATE, &buffer);
    if (result != SND_OK || got < HEADFRAMES) {
        openmpt_module_destroy(mod);
        sound->buffer = buffer;
        sound->lengthms = Milliseconds(got, MODULERATE);
        return result;
    }
    sound->lengthms = (unsigned)std::lround(
        std::fmin(openmpt_module_get_duration_seconds(mod), MAXSOUNDSECONDS) * 1000);
    sound->head = buffer;
    sound->spare = mod;
    sound->module = std::move(bytes);
    return SND_OK;
}

// The decoded samples live only in this call: once OpenAL has its copy they are freed.
static SndResult LoadSampled(SndSound *sound, const char *path)
{
    Pcm pcm;
    const SndResult decoded = Decode(path, &pcm);
    if (decoded != SND_OK) return decoded;
    sound->lengthms = Milliseconds(pcm.count / pcm.channels, pcm.rate);
    return AlMakeBuffer(pcm.samples, pcm.count, pcm.channels, pcm.rate, &sound->buffer);
}

static SndResult Load(SndSound *sound, const char *path)
{
    try {
        return IsModule(path) ? LoadModule(sound, path) : LoadSampled(sound, path);
    } catch (const std::bad_alloc &) {
        return SND_ERR_MEMORY;
    }
}

// Decodes a sound whose decoding was put off; it plays nothing if that fails.
static SndResult DecodePending(SndSound *sound)
{
    if (sound->pending.empty()) return sound->result;
    const std::string path = std::move(sound->pending);
    sound->pending.clear();
    sound->result = Load(sound, path.c_str());
    return sound->result;
}

// A sound's length from its file's header, for a sound not decoded yet: 0 for a file the
// decoders would refuse.
static unsigned LengthFromHeader(const std::string &path)
{
    unsigned ms = 0;
    return Measure(path.c_str(), &ms) == SND_OK ? ms : 0;
}

// One piece of the work that waits for a rest: decoding a sound, or giving a sound that
// lacks it the module its next play takes. Each costs milliseconds, so a pump does one at most.
static void DoOneChore(SndSystem *system)
{
    for (SndSound *sound : system->sounds)
        if (!sound->pending.empty()) {
            DecodePending(sound);
            return;
        }
    for (SndSound *sound : system->sounds)
        if (sound->head && !sound->spare) {
            sound->spare = ModulePastHead(sound->module);
            return;
        }
}

void SndWebPump()
{
    for (SndSystem *system : opensystems) {
        MakeCurrent(system);
        int rendered = 0;
        for (int v = 0; v < (int)system->voices.streams.size(); v++)
            if (system->voices.streams[v].mod) rendered += AlFeed(&system->voices, v, Scratch());
        if (rendered == 0) DoOneChore(system);
    }
}

static void FreeSound(SndSound *sound)
{
    if (sound->buffer) alDeleteBuffers(1, &sound->buffer);
    if (sound->head) alDeleteBuffers(1, &sound->head);
    if (sound->spare) openmpt_module_destroy(sound->spare);
    sound->buffer = sound->head = 0;
    sound->spare = nullptr;
    sound->module.clear();
}

static void CloseOutput(SndSystem *system)
{
    MakeCurrent(system);
    AlCloseVoices(&system->voices);
    for (SndSound *sound : system->sounds)
        FreeSound(sound);
    AlCloseOutput(&system->device, &system->context);
    opensystems.erase(std::remove(opensystems.begin(), opensystems.end(), system),
                      opensystems.end());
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

SndResult FMOD_System_GetDriverInfo(SndSystem *system, int driver, char *name, int namelen, void *)
{
    if (!system || driver != 0 || !name || namelen <= 0) return SND_ERR_INVALID_PARAM;
    AlOutputName(name, namelen);
    return SND_OK;
}

SndResult FMOD_System_Init(SndSystem *system, int maxchannels, unsigned, void *)
{
    if (!system || system->context || maxchannels <= 0 || maxchannels > MAXVOICES)
        return SND_ERR_INVALID_PARAM;
    try {
        opensystems.reserve(opensystems.size() + 1);
    } catch (const std::bad_alloc &) {
        return SND_ERR_MEMORY;
    }
    system->mute =
        !AlOpenOutput(maxchannels, system->settings.samplerate, &system->device, &system->context);
    if (system->mute) return SND_ERR_OUTPUT_INIT;
    opensystems.push_back(system);

    if (AlOpenVoices(&system->voices, maxchannels, STREAMBUFFERS, STREAMFRAMES) != SND_OK) {
        CloseOutput(system);
        return SND_ERR_MEMORY;
    }
    SetUpSources(system);
    return SND_OK;
}

// A module is made and its opening rendered here, since the game plays its first track at
// once; a sampled sound is only looked for, and decoded later (DecodePending).
SndResult FMOD_System_CreateSound(SndSystem *system, const char *path, unsigned mode, void *,
                                  SndSound **sound)
{
    if (sound) *sound = nullptr;
    if (!system || !path || !sound) return SND_ERR_INVALID_PARAM;
    if (!system->context && !system->mute) return SND_ERR_NOT_READY;
    if (!system->mute) MakeCurrent(system);
    SndSound *s = new (std::nothrow) SndSound;
    if (!s) return SND_ERR_MEMORY;
    s->sys = system;
    s->mode = mode;
    SndResult result = SND_OK;
    try {
        if (system->mute)
            result = Measure(path, &s->lengthms);
        else if (IsModule(path))
            result = Load(s, path);
        else if (FILE *f = fopen(path, "rb")) {
            fclose(f);
            s->pending = path;
        } else
            result = SND_ERR_FILE;
    } catch (const std::bad_alloc &) {
        result = SND_ERR_MEMORY;
    }
    if (result == SND_OK) {
        try {
            system->sounds.push_back(s);
        } catch (const std::bad_alloc &) {
            result = SND_ERR_MEMORY;
        }
    }
    if (result != SND_OK) {
        FreeSound(s);
        delete s;
        return result;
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

// Answers at once, without decoding: a sound that turns out spoilt when it is decoded later
// plays nothing, as one refused here would.
SndResult FMOD_Sound_Ready(SndSound *sound)
{
    return sound ? sound->result : SND_ERR_INVALID_PARAM;
}

SndResult FMOD_Sound_GetLength(SndSound *sound, unsigned *length, unsigned lengthtype)
{
    if (!sound || !length || lengthtype != SND_TIMEUNIT_MS) return SND_ERR_INVALID_PARAM;
    if (!sound->pending.empty() && !sound->lengthms)
        sound->lengthms = LengthFromHeader(sound->pending);
    *length = sound->lengthms;
    return SND_OK;
}

// A channel that started paused could never be heard, since no call resumes one.
SndResult FMOD_System_PlaySound(SndSystem *system, int channelid, SndSound *sound, bool paused,
                                SndChannel *channel)
{
    if (channel) *channel = SndChannel();
    if (!system || !sound || sound->sys != system || paused) return SND_ERR_INVALID_PARAM;
    if (!system->context) return SND_ERR_NOT_READY;
    MakeCurrent(system);
    const SndResult decoded = DecodePending(sound);
    if (decoded != SND_OK) return decoded;
    const bool loop = (sound->mode & SND_LOOP_NORMAL) != 0;
    int voice = -1;
    const SndResult played =
        AlPlay(&system->voices, channelid, sound, sound->buffer, sound->head, loop, &voice);
    if (played != SND_OK) return played;
    // The module that renders the rest was made at a rest; two plays of one song before a
    // rest, and the second makes its own now.
    if (sound->head) {
        AlStream &stream = system->voices.streams[voice];
        stream.mod = sound->spare ? sound->spare : ModulePastHead(sound->module);
        sound->spare = nullptr;
        if (stream.mod) openmpt_module_set_repeat_count(stream.mod, loop ? -1 : 0);
        stream.ended = !stream.mod; // out of memory: the opening plays alone
    }
    if (channel) *channel = SndChannel{system, voice, system->voices.gens[voice]};
    return SND_OK;
}

SndResult FMOD_Channel_SetVolume(SndChannel channel, float volume)
{
    const int voice = VoiceOf(channel);
    if (voice < 0 || !std::isfinite(volume) || volume < 0.0f) return SND_ERR_INVALID_PARAM;
    alSourcef(channel.sys->voices.sources[voice], AL_GAIN, volume);
    return SND_OK;
}

// A handle whose voice has played something since is stale and stops nothing; a channel
// whose sound has ended is already stopped, so stopping it again changes nothing.
SndResult FMOD_Channel_Stop(SndChannel channel)
{
    const int voice = VoiceOf(channel);
    if (voice < 0) return SND_ERR_INVALID_PARAM;
    AlStop(&channel.sys->voices, voice);
    return SND_OK;
}

SndResult FMOD_Sound_Release(SndSound *sound)
{
    if (!sound) return SND_ERR_INVALID_PARAM;
    SndSystem *system = sound->sys;
    if (system->context) {
        MakeCurrent(system);
        AlForget(&system->voices, sound);
        FreeSound(sound);
    }
    std::vector<SndSound *> &sounds = system->sounds;
    sounds.erase(std::remove(sounds.begin(), sounds.end(), sound), sounds.end());
    delete sound;
    return SND_OK;
}

SndResult FMOD_System_Close(SndSystem *system)
{
    if (!system) return SND_ERR_INVALID_PARAM;
    if (system->context) CloseOutput(system);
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
