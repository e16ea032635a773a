// The voices of a sound layer on OpenAL: sources, their handles, and modules fed into them.
#include "audio/alvoices.h"

#include <algorithm>
#include <cstdio>

#include "audio/decode.h"

constexpr int STEREO = 2;
// ALC_SOFT_output_limiter's switch; Emscripten ships no alext.h to name it.
constexpr ALCint OUTPUTLIMITER = 0x199A;

bool AlOpenOutput(int sources, int samplerate, ALCdevice **device, ALCcontext **context)
{
    *device = alcOpenDevice(nullptr);
    if (!*device) return false;
    // OpenAL Soft gives at least 256 sources; ask for more only when the pool needs them.
    std::vector<ALCint> attrs = {ALC_MONO_SOURCES, sources};
    if (samplerate) {
        attrs.push_back(ALC_FREQUENCY);
        attrs.push_back(samplerate);
    }
    // The banks' volumes keep the mix under full scale: the loudest clip, effect and music
    // would peak together at under 0.75 on a channel. So OpenAL Soft's limiter would never
    // act, yet its logarithm and exponential of every sample were over half the mixer's time.
    if (alcIsExtensionPresent(*device, "ALC_SOFT_output_limiter")) {
        attrs.push_back(OUTPUTLIMITER);
        attrs.push_back(ALC_FALSE);
    }
    attrs.push_back(0);
    *context = alcCreateContext(*device, attrs.data());
    if (!*context) {
        alcCloseDevice(*device);
        *device = nullptr;
        return false;
    }
    alcMakeContextCurrent(*context);
    return true;
}

void AlCloseOutput(ALCdevice **device, ALCcontext **context)
{
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(*context);
    alcCloseDevice(*device);
    *context = nullptr;
    *device = nullptr;
}

void AlOutputName(char *name, int namelen)
{
    const char *devname = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    snprintf(name, namelen, "%s", devname ? devname : "");
}

SndResult AlMakeBuffer(const int16_t *samples, size_t count, int channels, int rate, ALuint *buffer)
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

SndResult AlOpenVoices(AlVoices *voices, int count, int streambuffers, size_t streamframes)
{
    voices->streambuffers = streambuffers;
    voices->streamframes = streamframes;
    voices->sources.assign(count, 0);
    alGetError();
    alGenSources(count, voices->sources.data());
    if (alGetError() != AL_NO_ERROR) {
        voices->sources.clear();
        return SND_ERR_MEMORY;
    }
    voices->gens.assign(count, 0);
    voices->given.assign(count, nullptr);
    voices->streams.assign(count, AlStream());
    for (ALuint source : voices->sources) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    }
    return SND_OK;
}

static void EndStream(AlStream *stream)
{
    if (stream->mod) openmpt_module_destroy(stream->mod);
    stream->mod = nullptr;
    stream->live = stream->ended = false;
    stream->file.reset();
    stream->ticket++;
    stream->idle = stream->buffers;
}

void AlCloseVoices(AlVoices *voices)
{
    if (!voices->sources.empty())
        alDeleteSources((ALsizei)voices->sources.size(), voices->sources.data());
    for (AlStream &stream : voices->streams) {
        EndStream(&stream);
        if (!stream.buffers.empty())
            alDeleteBuffers((ALsizei)stream.buffers.size(), stream.buffers.data());
    }
    voices->sources.clear();
    voices->gens.clear();
    voices->given.clear();
    voices->streams.clear();
}

int AlVoiceOf(const AlVoices *voices, SndChannel channel)
{
    if (channel.voice < 0 || channel.voice >= (int)voices->sources.size()) return -1;
    return voices->gens[channel.voice] == channel.gen ? channel.voice : -1;
}

// A module between two of its buffers counts as playing, or another play could take its voice.
static bool Busy(const AlVoices *voices, int voice)
{
    const AlStream &stream = voices->streams[voice];
    if (stream.live && !stream.ended) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(voices->sources[voice], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

// Takes the voice off its sound so the sound's buffers may be deleted or replaced.
static void Detach(AlVoices *voices, int voice)
{
    alSourceStop(voices->sources[voice]);
    alSourcei(voices->sources[voice], AL_BUFFER, 0);
    EndStream(&voices->streams[voice]);
    voices->given[voice] = nullptr;
    voices->gens[voice]++;
}

// Queues a module's opening, shared by every voice that plays it; the rest goes through the
// voice's own buffers.
static SndResult QueueHead(AlVoices *voices, int voice, ALuint head)
{
    AlStream &stream = voices->streams[voice];
    if (stream.buffers.empty()) {
        std::vector<ALuint> made(voices->streambuffers);
        alGetError();
        alGenBuffers((ALsizei)made.size(), made.data());
        if (alGetError() != AL_NO_ERROR) return SND_ERR_MEMORY;
        stream.buffers = stream.idle = made;
    }
    stream.live = true;
    alSourcei(voices->sources[voice], AL_LOOPING, AL_FALSE);
    alSourceQueueBuffers(voices->sources[voice], 1, &head);
    return SND_OK;
}

SndResult AlPlay(AlVoices *voices, int channelid, const SndSound *sound, ALuint whole, ALuint head,
                 bool loop, int *voice)
{
    const int count = (int)voices->sources.size();
    int v = channelid;
    if (channelid == SND_CHANNEL_FREE) {
        v = 0;
        while (v < count && Busy(voices, v))
            v++;
        if (v == count) return SND_ERR_NO_CHANNEL;
    }
    if (v < 0 || v >= count) return SND_ERR_INVALID_PARAM;

    Detach(voices, v);
    const ALuint source = voices->sources[v];
    if (head) {
        const SndResult queued = QueueHead(voices, v, head);
        if (queued != SND_OK) return queued;
        voices->streams[v].loop = loop;
    } else {
        alSourcei(source, AL_BUFFER, (ALint)whole);
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    alSourcef(source, AL_GAIN, 1.0f);
    alSourcePlay(source);
    voices->given[v] = sound;
    *voice = v;
    return SND_OK;
}

void AlStop(AlVoices *voices, int voice)
{
    alSourceStop(voices->sources[voice]);
    EndStream(&voices->streams[voice]);
}

void AlForget(AlVoices *voices, const SndSound *sound)
{
    for (int v = 0; v < (int)voices->given.size(); v++)
        if (voices->given[v] == sound) Detach(voices, v);
}

int AlFeed(AlVoices *voices, int voice, int16_t *scratch)
{
    AlStream &stream = voices->streams[voice];
    const ALuint source = voices->sources[voice];
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; processed--) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        // The opening is the sound's, not the voice's.
        if (std::find(stream.buffers.begin(), stream.buffers.end(), buffer) != stream.buffers.end())
            stream.idle.push_back(buffer);
    }
    int rendered = 0;
    while (stream.mod && !stream.ended && !stream.idle.empty()) {
        const size_t got = openmpt_module_read_interleaved_stereo(stream.mod, MODULERATE,
                                                                  voices->streamframes, scratch);
        if (got == 0) {
            stream.ended = true;
            break;
        }
        const ALuint buffer = stream.idle.back();
        stream.idle.pop_back();
        alBufferData(buffer, AL_FORMAT_STEREO16, scratch, (ALsizei)(got * STEREO * sizeof(int16_t)),
                     MODULERATE);
        alSourceQueueBuffers(source, 1, &buffer);
        rendered++;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // Only a machine that kept the feeding away for the whole queue lets a voice run dry; it
    // plays on from here.
    if (rendered && state == AL_STOPPED) alSourcePlay(source);
    if (stream.ended && state == AL_STOPPED && !rendered) EndStream(&stream);
    return rendered;
}
