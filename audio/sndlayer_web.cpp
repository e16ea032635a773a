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

// A voice playing a module: the module renders into the voice's own buffers as they play out.
struct Stream {
    openmpt_module *mod = nullptr; // rendered up to what is queued; null: plays no module
    bool ended = false;            // a song that does not loop has been rendered to its end
    ALuint buffers[STREAMBUFFERS] = {};
    std::vector<ALuint> idle; // of those, the ones not queued
};

// One system: the settings given before Init, then the open output and its voices.
struct SndSystem {
    SndSettings settings; // what the banks asked for before Init
    ALCdevice *device = nullptr;
    ALCcontext *context = nullptr;      // non-null while open
    std::vector<ALuint> sources;        // one source per voice
    std::vector<unsigned> gens;         // per voice, bumped by every play
    std::vector<SndSound *> voicesound; // per voice, the sound it was last given
    std::vector<Stream> streams;        // per voice, the module it plays live
    std::vector<SndSound *> sounds;     // every live sound, freed with the system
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
    if (!sys || !sys->context || channel.voice < 0 || channel.voice >= (int)sys->sources.size())
        return -1;
    if (sys->gens[channel.voice] != channel.gen) return -1;
    MakeCurrent(sys);
    return channel.voice;
}

// A module whose queue ran dry still counts as playing, or another play could take its voice.
static bool VoiceBusy(SndSystem *system, int voice)
{
    const Stream &stream = system->streams[voice];
    if (stream.mod && !stream.ended) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(system->sources[voice], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

static void EndStream(Stream *stream)
{
    if (stream->mod) openmpt_module_destroy(stream->mod);
    stream->mod = nullptr;
    stream->ended = false;
    stream->idle.assign(stream->buffers, stream->buffers + STREAMBUFFERS);
}

// Takes the voice off its sound so the sound's buffers may be deleted.
static void DetachVoice(SndSystem *system, int voice)
{
    alSourceStop(system->sources[voice]);
    alSourcei(system->sources[voice], AL_BUFFER, 0);
    EndStream(&system->streams[voice]);
    system->voicesound[voice] = nullptr;
    system->gens[voice]++;
}

static SndResult MakeBuffer(const int16_t *samples, size_t count, int channels, int rate,
                            ALuint *buffer)
{
    alGetError();
    alGenBuffers(1, buffer);
    if (alGetError() != AL_NO_ERROR) return SND_ERR_MEMORY;
    const ALenum format = channels == STEREO ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(*buffer, format, samples, (ALsizei)(count * sizeof(int16_t)), rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, buffer);
        *buffer = 0;
        return SND_ERR_MEMORY;
    }
    return SND_OK;
}

// Every voice sits on the listener, unpanned, so a sound is heard as it was recorded.
static void SetUpSources(SndSystem *system)
{
    const bool plain = alIsExtensionPresent("AL_SOFT_source_spatialize");
    for (ALuint source : system->sources) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        if (plain) alSourcei(source, SOURCESPATIALIZE, AL_FALSE);
    }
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
    if (result == SND_OK) result = MakeBuffer(head, got * STEREO, STEREO, MODULERATE, &buffer);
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
    return MakeBuffer(pcm.samples, pcm.count, pcm.channels, pcm.rate, &sound->buffer);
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

// Tops up one voice's queue with the module's next buffers; false once the voice is done.
// Counts the buffers it rendered into *rendered.
static bool FeedStream(SndSystem *system, int voice, int *rendered)
{
    Stream &stream = system->streams[voice];
    const ALuint source = system->sources[voice];
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; processed--) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        // The opening is the sound's, shared by every voice that plays it.
        if (std::find(stream.buffers, stream.buffers + STREAMBUFFERS, buffer) !=
            stream.buffers + STREAMBUFFERS)
            stream.idle.push_back(buffer);
    }
    bool queued = false;
    while (!stream.ended && !stream.idle.empty()) {
        const size_t got =
            openmpt_module_read_interleaved_stereo(stream.mod, MODULERATE, STREAMFRAMES, Scratch());
        if (got == 0) {
            stream.ended = true;
            break;
        }
        const ALuint buffer = stream.idle.back();
        stream.idle.pop_back();
        alBufferData(buffer, AL_FORMAT_STEREO16, Scratch(),
                     (ALsizei)(got * STEREO * sizeof(int16_t)), MODULERATE);
        alSourceQueueBuffers(source, 1, &buffer);
        queued = true;
        (*rendered)++;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // Only a page held back for the whole queue lets a voice run dry; it plays on from here.
    if (queued && state == AL_STOPPED) alSourcePlay(source);
    if (stream.ended && state == AL_STOPPED && !queued) {
        EndStream(&stream);
        return false;
    }
    return true;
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
        for (int v = 0; v < (int)system->streams.size(); v++)
            if (system->streams[v].mod) FeedStream(system, v, &rendered);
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
    if (!system->sources.empty())
        alDeleteSources((ALsizei)system->sources.size(), system->sources.data());
    for (Stream &stream : system->streams) {
        EndStream(&stream);
        if (stream.buffers[0]) alDeleteBuffers(STREAMBUFFERS, stream.buffers);
    }
    for (SndSound *sound : system->sounds)
        FreeSound(sound);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(system->context);
    alcCloseDevice(system->device);
    system->context = nullptr;
    system->device = nullptr;
    system->sources.clear();
    system->gens.clear();
    system->voicesound.clear();
    system->streams.clear();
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
    const char *devname = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    snprintf(name, namelen, "%s", devname ? devname : "");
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
    system->mute = true; // until the output is open
    system->device = alcOpenDevice(nullptr);
    if (!system->device) return SND_ERR_OUTPUT_INIT;
    std::vector<ALCint> attrs = {ALC_MONO_SOURCES, maxchannels};
    if (system->settings.samplerate) {
        attrs.push_back(ALC_FREQUENCY);
        attrs.push_back(system->settings.samplerate);
    }
    attrs.push_back(0);
    system->context = alcCreateContext(system->device, attrs.data());
    if (!system->context) {
        alcCloseDevice(system->device);
        system->device = nullptr;
        return SND_ERR_OUTPUT_INIT;
    }
    alcMakeContextCurrent(system->context);
    system->mute = false;
    opensystems.push_back(system);

    system->sources.assign(maxchannels, 0);
    alGetError();
    alGenSources(maxchannels, system->sources.data());
    if (alGetError() != AL_NO_ERROR) {
        system->sources.clear();
        CloseOutput(system);
        return SND_ERR_MEMORY;
    }
    system->gens.assign(maxchannels, 0);
    system->voicesound.assign(maxchannels, nullptr);
    system->streams.assign(maxchannels, Stream());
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

// Queues the module's opening at once; the voice's module, made already, renders the rest.
static SndResult StartModule(SndSystem *system, int voice, SndSound *sound)
{
    Stream &stream = system->streams[voice];
    if (!stream.buffers[0]) {
        alGetError();
        alGenBuffers(STREAMBUFFERS, stream.buffers);
        if (alGetError() != AL_NO_ERROR) {
            stream.buffers[0] = 0;
            return SND_ERR_MEMORY;
        }
        stream.idle.assign(stream.buffers, stream.buffers + STREAMBUFFERS);
    }
    // Two plays of one song before a rest: the second makes its module now.
    openmpt_module *mod = sound->spare ? sound->spare : ModulePastHead(sound->module);
    sound->spare = nullptr;
    if (mod) openmpt_module_set_repeat_count(mod, (sound->mode & SND_LOOP_NORMAL) ? -1 : 0);
    stream.mod = mod;
    stream.ended = !mod; // out of memory: the opening plays alone
    const ALuint source = system->sources[voice];
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourceQueueBuffers(source, 1, &sound->head);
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
    const int count = (int)system->sources.size();
    int voice = channelid;
    if (channelid == SND_CHANNEL_FREE) {
        voice = 0;
        while (voice < count && VoiceBusy(system, voice))
            voice++;
        if (voice == count) return SND_ERR_NO_CHANNEL;
    }
    if (voice < 0 || voice >= count) return SND_ERR_INVALID_PARAM;

    DetachVoice(system, voice);
    const ALuint source = system->sources[voice];
    if (sound->head) {
        const SndResult started = StartModule(system, voice, sound);
        if (started != SND_OK) return started;
    } else {
        alSourcei(source, AL_BUFFER, (ALint)sound->buffer);
        alSourcei(source, AL_LOOPING, (sound->mode & SND_LOOP_NORMAL) ? AL_TRUE : AL_FALSE);
    }
    alSourcef(source, AL_GAIN, 1.0f);
    alSourcePlay(source);
    system->voicesound[voice] = sound;
    if (channel) *channel = SndChannel{system, voice, system->gens[voice]};
    return SND_OK;
}

SndResult FMOD_Channel_SetVolume(SndChannel channel, float volume)
{
    const int voice = VoiceOf(channel);
    if (voice < 0 || !std::isfinite(volume) || volume < 0.0f) return SND_ERR_INVALID_PARAM;
    alSourcef(channel.sys->sources[voice], AL_GAIN, volume);
    return SND_OK;
}

// A handle whose voice has played something since is stale and stops nothing; a channel
// whose sound has ended is already stopped, so stopping it again changes nothing.
SndResult FMOD_Channel_Stop(SndChannel channel)
{
    const int voice = VoiceOf(channel);
    if (voice < 0) return SND_ERR_INVALID_PARAM;
    alSourceStop(channel.sys->sources[voice]);
    EndStream(&channel.sys->streams[voice]);
    return SND_OK;
}

SndResult FMOD_Sound_Release(SndSound *sound)
{
    if (!sound) return SND_ERR_INVALID_PARAM;
    SndSystem *system = sound->sys;
    if (system->context) {
        MakeCurrent(system);
        for (int v = 0; v < (int)system->voicesound.size(); v++)
            if (system->voicesound[v] == sound) DetachVoice(system, v);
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
