// Our sound layer on OpenAL Soft: sounds decoded whole into AL buffers, a pool of sources.
#include "audio/sndlayer.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "audio/decode.h"

// The version this layer answers with: newer than the oldest the banks accept.
constexpr unsigned LAYERVERSION = 0x43300;
constexpr int MAXVOICES = 1024;                   // bound on the pool a caller may ask for
constexpr const char *LINEARRESAMPLER = "Linear"; // OpenAL Soft's name for linear resampling

// One system: the settings given before Init, then the open output and its voices.
struct SndSystem {
    int speakermode = SND_SPEAKERMODE_STEREO; // kept; OpenAL Soft takes the layout from its config
    unsigned dspbufferlength = 0;             // kept; the period is OpenAL Soft's own choice
    int dspnumbuffers = 0;
    int samplerate = 0;     // ALC_FREQUENCY at Init; 0 lets OpenAL Soft choose
    int format = 0;         // kept; OpenAL Soft always mixes in floating point
    int outputchannels = 0; // kept
    int inputchannels = 0;  // kept
    int resampler = -1;     // SND_DSP_RESAMPLER_LINEAR asks for OpenAL Soft's linear resampler
    ALCdevice *device = nullptr;
    ALCcontext *context = nullptr;      // non-null while initialised
    std::vector<ALuint> sources;        // one source per voice
    std::vector<unsigned> gens;         // per voice, bumped by every play
    std::vector<SndSound *> voicesound; // per voice, the sound whose buffer it holds
    std::vector<SndSound *> sounds;     // every live sound, freed with the system
};

struct SndSound {
    SndSystem *sys;
    ALuint buffer; // 0 once the output closed under it
    unsigned mode; // SND_LOOP_NORMAL loops every later play
};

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

static bool VoiceBusy(SndSystem *system, int voice)
{
    ALint state = AL_STOPPED;
    alGetSourcei(system->sources[voice], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

// Takes the voice off its sound so the sound's buffer may be deleted or replaced.
static void DetachVoice(SndSystem *system, int voice)
{
    alSourceStop(system->sources[voice]);
    alSourcei(system->sources[voice], AL_BUFFER, 0);
    system->voicesound[voice] = nullptr;
    system->gens[voice]++;
}

static SndResult MakeBuffer(const Pcm &pcm, ALuint *buffer)
{
    alGetError();
    alGenBuffers(1, buffer);
    if (alGetError() != AL_NO_ERROR) return SND_ERR_MEMORY;
    const ALenum format = pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(*buffer, format, pcm.samples, (ALsizei)(pcm.count * sizeof(int16_t)), pcm.rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, buffer);
        return SND_ERR_MEMORY;
    }
    return SND_OK;
}

// The index of OpenAL Soft's linear resampler, or -1 when it offers no choice.
static int LinearResampler()
{
    if (!alIsExtensionPresent("AL_SOFT_source_resampler")) return -1;
    auto getstringi = (LPALGETSTRINGISOFT)alGetProcAddress("alGetStringiSOFT");
    const int count = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
    for (int i = 0; getstringi && i < count; i++) {
        const ALchar *name = getstringi(AL_RESAMPLER_NAME_SOFT, i);
        if (name && strcmp(name, LINEARRESAMPLER) == 0) return i;
    }
    return -1;
}

// Every voice sits on the listener, so a sound is heard as it was recorded.
static void SetUpSources(SndSystem *system)
{
    const int resampler = system->resampler == SND_DSP_RESAMPLER_LINEAR ? LinearResampler() : -1;
    for (ALuint source : system->sources) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        if (resampler >= 0) alSourcei(source, AL_SOURCE_RESAMPLER_SOFT, resampler);
    }
}

static void CloseOutput(SndSystem *system)
{
    MakeCurrent(system);
    if (!system->sources.empty())
        alDeleteSources((ALsizei)system->sources.size(), system->sources.data());
    for (SndSound *sound : system->sounds)
        if (sound->buffer) {
            alDeleteBuffers(1, &sound->buffer);
            sound->buffer = 0;
        }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(system->context);
    alcCloseDevice(system->device);
    system->context = nullptr;
    system->device = nullptr;
    system->sources.clear();
    system->gens.clear();
    system->voicesound.clear();
}

SndResult FMOD_System_Create(SndSystem **system)
{
    if (!system) return SND_ERR_INVALID_PARAM;
    *system = new (std::nothrow) SndSystem;
    return *system ? SND_OK : SND_ERR_MEMORY;
}

SndResult FMOD_System_GetVersion(SndSystem *system, unsigned *version)
{
    if (!system || !version) return SND_ERR_INVALID_PARAM;
    *version = LAYERVERSION;
    return SND_OK;
}

// OpenAL Soft mixes in software on every device and cannot be asked before it opens one, so
// the default device reports plain stereo output that is not emulated.
SndResult FMOD_System_GetDriverCaps(SndSystem *system, int driver, unsigned *caps, int *minfreq,
                                    int *maxfreq, int *speakermode)
{
    if (!system || driver != 0) return SND_ERR_INVALID_PARAM;
    if (caps) *caps = 0;
    if (minfreq) *minfreq = MINRATE;
    if (maxfreq) *maxfreq = MAXRATE;
    if (speakermode) *speakermode = SND_SPEAKERMODE_STEREO;
    return SND_OK;
}

SndResult FMOD_System_SetSpeakerMode(SndSystem *system, int speakermode)
{
    if (!system || speakermode < 0) return SND_ERR_INVALID_PARAM;
    system->speakermode = speakermode;
    return SND_OK;
}

SndResult FMOD_System_SetDSPBufferSize(SndSystem *system, unsigned bufferlength, int numbuffers)
{
    if (!system || bufferlength == 0 || numbuffers <= 0) return SND_ERR_INVALID_PARAM;
    system->dspbufferlength = bufferlength;
    system->dspnumbuffers = numbuffers;
    return SND_OK;
}

SndResult FMOD_System_GetDriverInfo(SndSystem *system, int driver, char *name, int namelen, void *)
{
    if (!system || driver != 0 || !name || namelen <= 0) return SND_ERR_INVALID_PARAM;
    const char *devname = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    snprintf(name, namelen, "%s", devname ? devname : "");
    return SND_OK;
}

SndResult FMOD_System_SetSoftwareFormat(SndSystem *system, int samplerate, int format,
                                        int numoutputchannels, int maxinputchannels,
                                        int resamplemethod)
{
    if (!system || samplerate < MINRATE || samplerate > MAXRATE || numoutputchannels < 0 ||
        maxinputchannels < 0)
        return SND_ERR_INVALID_PARAM;
    system->samplerate = samplerate;
    system->format = format;
    system->outputchannels = numoutputchannels;
    system->inputchannels = maxinputchannels;
    system->resampler = resamplemethod;
    return SND_OK;
}

SndResult FMOD_System_Init(SndSystem *system, int maxchannels, unsigned, void *)
{
    if (!system || system->context || maxchannels <= 0 || maxchannels > MAXVOICES)
        return SND_ERR_INVALID_PARAM;
    system->device = alcOpenDevice(nullptr);
    if (!system->device) return SND_ERR_OUTPUT_INIT;

    // OpenAL Soft gives at least 256 sources; ask for more only when the pool needs them.
    std::vector<ALCint> attrs = {ALC_MONO_SOURCES, maxchannels};
    if (system->samplerate) {
        attrs.push_back(ALC_FREQUENCY);
        attrs.push_back(system->samplerate);
    }
    attrs.push_back(0);
    system->context = alcCreateContext(system->device, attrs.data());
    if (!system->context) {
        alcCloseDevice(system->device);
        system->device = nullptr;
        return SND_ERR_OUTPUT_INIT;
    }
    alcMakeContextCurrent(system->context);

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
    SetUpSources(system);
    return SND_OK;
}

// The decoded samples live only in this call: once OpenAL Soft has its copy they are freed.
SndResult FMOD_System_CreateSound(SndSystem *system, const char *path, unsigned mode, void *,
                                  SndSound **sound)
{
    if (sound) *sound = nullptr;
    if (!system || !path || !sound) return SND_ERR_INVALID_PARAM;
    if (!system->context) return SND_ERR_NOT_READY;
    ALuint buffer = 0;
    {
        Pcm pcm;
        const SndResult decoded = Decode(path, &pcm);
        if (decoded != SND_OK) return decoded;
        MakeCurrent(system);
        const SndResult made = MakeBuffer(pcm, &buffer);
        if (made != SND_OK) return made;
    }
    SndSound *s = new (std::nothrow) SndSound{system, buffer, mode};
    try {
        if (s) system->sounds.push_back(s);
    } catch (const std::bad_alloc &) {
        delete s;
        s = nullptr;
    }
    if (!s) {
        alDeleteBuffers(1, &buffer);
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

// A channel that started paused could never be heard, since no call resumes one.
SndResult FMOD_System_PlaySound(SndSystem *system, int channelid, SndSound *sound, bool paused,
                                SndChannel *channel)
{
    if (channel) *channel = SndChannel();
    if (!system || !sound || sound->sys != system || paused) return SND_ERR_INVALID_PARAM;
    if (!system->context) return SND_ERR_NOT_READY;
    MakeCurrent(system);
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
    alSourcei(source, AL_BUFFER, (ALint)sound->buffer);
    alSourcef(source, AL_GAIN, 1.0f);
    alSourcei(source, AL_LOOPING, (sound->mode & SND_LOOP_NORMAL) ? AL_TRUE : AL_FALSE);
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
        if (sound->buffer) alDeleteBuffers(1, &sound->buffer);
    }
    std::vector<SndSound *> &sounds = system->sounds;
    for (size_t i = 0; i < sounds.size(); i++)
        if (sounds[i] == sound) {
            sounds.erase(sounds.begin() + i);
            break;
        }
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
