// The recording sound layer: plays nothing, logs every call and models the voices for tests.
#include "audio/sndlayer_record.h"

#include <algorithm>
#include <cmath>

#include "audio/sndlayer.h"

// A voice of the modelled pool: which sound it plays and since when.
struct RecVoice {
    const SndSound *sound = nullptr; // the sound it was last given; null once that is released
    std::string path;                // that sound's file
    unsigned gen = 0;                // bumped by every play, so old handles go stale
    bool playing = false;            // until a stop, a release or SndRecordFinish
    float volume = 1.0f;             // the channel volume
    long started = 0;                // play order, to find the newest channel of a file
};

struct SndSystem {
    bool ready = false; // initialised with a result of 0
    bool mute = false;  // the last init found no output: sounds are made but never play
    int speakermode = SND_SPEAKERMODE_STEREO;
};

struct SndSound {
    SndSystem *sys;
    std::string path;
    unsigned mode;
};

std::vector<SndCall> sndcalls; // every call since the last SndRecordReset
SndRecordKnobs sndknobs;       // what the layer answers

static std::vector<RecVoice> voices; // the pool of the initialised system
static int initcalls;                // FMOD_System_Init calls so far, to pick the knob's result
static long playcount;               // plays so far, stamps RecVoice::started

void SndRecordReset()
{
    sndcalls.clear();
    sndknobs = SndRecordKnobs();
    initcalls = 0;
}

// A log entry for `call`, failing already when the knobs say this call fails.
static SndCall Begin(const char *call)
{
    SndCall c;
    c.call = call;
    if (!sndknobs.failcall.empty() && sndknobs.failcall == call)
        c.result = sndknobs.failcall_result;
    return c;
}

static SndResult Record(const SndCall &c)
{
    sndcalls.push_back(c);
    return c.result;
}

// The voice a handle names while it is still that voice's latest play; null otherwise.
static RecVoice *VoiceOf(SndChannel channel)
{
    if (!channel.sys || channel.voice < 0 || channel.voice >= (int)voices.size()) return nullptr;
    RecVoice &v = voices[channel.voice];
    return v.gen == channel.gen ? &v : nullptr;
}

SndResult FMOD_System_Create(SndSystem **system)
{
    SndCall c = Begin("FMOD_System_Create");
    if (c.result == SND_OK && !system) c.result = SND_ERR_INVALID_PARAM;
    if (c.result == SND_OK) *system = new SndSystem;
    return Record(c);
}

SndResult FMOD_System_GetVersion(SndSystem *system, unsigned *version)
{
    SndCall c = Begin("FMOD_System_GetVersion");
    if (c.result == SND_OK && (!system || !version)) c.result = SND_ERR_INVALID_PARAM;
    if (c.result == SND_OK) {
        *version = sndknobs.version;
        c.value = *version;
    }
    return Record(c);
}

SndResult FMOD_System_GetDriverCaps(SndSystem *system, int driver, unsigned *caps, int *minfreq,
                                    int *maxfreq, int *speakermode)
{
    SndCall c = Begin("FMOD_System_GetDriverCaps");
    c.args = {driver};
    if (c.result == SND_OK && (!system || driver != 0)) c.result = SND_ERR_INVALID_PARAM;
    if (c.result != SND_OK) return Record(c);
    if (caps) *caps = sndknobs.caps;
    if (minfreq) *minfreq = 8000;
    if (maxfreq) *maxfreq = 48000;
    if (speakermode) *speakermode = sndknobs.speakermode;
    c.value = sndknobs.caps;
    c.args.push_back(sndknobs.caps);
    c.args.push_back(sndknobs.speakermode);
    return Record(c);
}

SndResult FMOD_System_SetSpeakerMode(SndSystem *system, int speakermode)
{
    SndCall c = Begin("FMOD_System_SetSpeakerMode");
    c.value = speakermode;
    c.args = {speakermode};
    if (c.result == SND_OK && !system) c.result = SND_ERR_INVALID_PARAM;
    if (c.result == SND_OK) system->speakermode = speakermode;
    return Record(c);
}

SndResult FMOD_System_SetDSPBufferSize(SndSystem *system, unsigned bufferlength, int numbuffers)
{
    SndCall c = Begin("FMOD_System_SetDSPBufferSize");
    c.value = bufferlength;
    c.args = {(long)bufferlength, numbuffers};
    if (c.result == SND_OK && !system) c.result = SND_ERR_INVALID_PARAM;
    return Record(c);
}

SndResult FMOD_System_GetDriverInfo(SndSystem *system, int driver, char *name, int namelen, void *)
{
    SndCall c = Begin("FMOD_System_GetDriverInfo");
    c.args = {driver, namelen};
    if (c.result == SND_OK && (!system || driver != 0 || !name || namelen <= 0))
        c.result = SND_ERR_INVALID_PARAM;
    if (c.result == SND_OK) {
        const std::string &n = sndknobs.drivername;
        const size_t len = std::min(n.size(), (size_t)namelen - 1);
        n.copy(name, len);
        name[len] = '\0';
    }
    return Record(c);
}

SndResult FMOD_System_SetSoftwareFormat(SndSystem *system, int samplerate, int format,
                                        int numoutputchannels, int maxinputchannels,
                                        int resamplemethod)
{
    SndCall c = Begin("FMOD_System_SetSoftwareFormat");
    c.value = samplerate;
    c.args = {samplerate, format, numoutputchannels, maxinputchannels, resamplemethod};
    if (c.result == SND_OK && !system) c.result = SND_ERR_INVALID_PARAM;
    return Record(c);
}

// The knobs give the results of successive inits; once they are used up, init succeeds.
SndResult FMOD_System_Init(SndSystem *system, int maxchannels, unsigned flags, void *)
{
    SndCall c = Begin("FMOD_System_Init");
    c.value = maxchannels;
    c.args = {maxchannels, (long)flags};
    const int n = initcalls++;
    if (c.result == SND_OK && (!system || maxchannels <= 0)) c.result = SND_ERR_INVALID_PARAM;
    if (c.result == SND_OK && n < (int)sndknobs.initresults.size())
        c.result = sndknobs.initresults[n];
    if (c.result == SND_OK) {
        system->ready = true;
        voices.assign(maxchannels, RecVoice());
    }
    if (system) system->mute = c.result == SND_ERR_OUTPUT_INIT;
    return Record(c);
}

// The file is never opened: only the knobs' bad files fail. A mute system makes sounds too.
SndResult FMOD_System_CreateSound(SndSystem *system, const char *path, unsigned mode, void *,
                                  SndSound **sound)
{
    SndCall c = Begin("FMOD_System_CreateSound");
    c.path = path ? path : "";
    c.value = mode;
    c.args = {(long)mode};
    if (sound) *sound = nullptr;
    const std::vector<std::string> &bad = sndknobs.badfiles;
    if (c.result == SND_OK && (!system || !path || !sound)) c.result = SND_ERR_INVALID_PARAM;
    if (c.result == SND_OK && !system->ready && !system->mute) c.result = SND_ERR_NOT_READY;
    if (c.result == SND_OK && std::find(bad.begin(), bad.end(), c.path) != bad.end())
        c.result = SND_ERR_FILE;
    if (c.result == SND_OK) *sound = new SndSound{system, c.path, SND_LOOP_OFF};
    return Record(c);
}

SndResult FMOD_Sound_SetMode(SndSound *sound, unsigned mode)
{
    SndCall c = Begin("FMOD_Sound_SetMode");
    c.value = mode;
    c.args = {(long)mode};
    if (sound) c.path = sound->path;
    if (c.result == SND_OK && !sound) c.result = SND_ERR_INVALID_PARAM;
    if (c.result == SND_OK) sound->mode = mode;
    return Record(c);
}

SndResult FMOD_Sound_Ready(SndSound *sound)
{
    SndCall c = Begin("FMOD_Sound_Ready");
    if (sound) c.path = sound->path;
    if (c.result == SND_OK && !sound) c.result = SND_ERR_INVALID_PARAM;
    const std::vector<std::string> &spoilt = sndknobs.spoiltfiles;
    if (c.result == SND_OK && std::find(spoilt.begin(), spoilt.end(), c.path) != spoilt.end())
        c.result = SND_ERR_FILE;
    return Record(c);
}

SndResult FMOD_Sound_GetLength(SndSound *sound, unsigned *length, unsigned lengthtype)
{
    SndCall c = Begin("FMOD_Sound_GetLength");
    c.args = {(long)lengthtype};
    if (sound) c.path = sound->path;
    if (c.result == SND_OK && (!sound || !length || lengthtype != SND_TIMEUNIT_MS))
        c.result = SND_ERR_INVALID_PARAM;
    if (c.result == SND_OK) {
        const auto known = sndknobs.lengths.find(c.path);
        *length = known != sndknobs.lengths.end() ? known->second : sndknobs.length;
        c.value = *length;
    }
    return Record(c);
}

// Takes the lowest voice that does not play and refuses a paused start, as the real layer does.
SndResult FMOD_System_PlaySound(SndSystem *system, int channelid, SndSound *sound, bool paused,
                                SndChannel *channel)
{
    SndCall c = Begin("FMOD_System_PlaySound");
    c.args = {channelid, paused};
    if (channel) *channel = SndChannel();
    if (sound) {
        c.path = sound->path;
        c.value = sound->mode;
    }
    if (c.result == SND_OK && (!system || !sound || sound->sys != system || paused))
        c.result = SND_ERR_INVALID_PARAM;
    if (c.result == SND_OK && !system->ready) c.result = SND_ERR_NOT_READY;
    int v = channelid;
    if (c.result == SND_OK && channelid == SND_CHANNEL_FREE) {
        v = 0;
        while (v < (int)voices.size() && voices[v].playing)
            v++;
        if (v == (int)voices.size()) c.result = SND_ERR_NO_CHANNEL;
    }
    if (c.result == SND_OK && (v < 0 || v >= (int)voices.size())) c.result = SND_ERR_INVALID_PARAM;
    if (c.result != SND_OK) return Record(c);

    RecVoice &rv = voices[v];
    rv.sound = sound;
    rv.path = sound->path;
    rv.gen++;
    rv.playing = true;
    rv.volume = 1.0f;
    rv.started = ++playcount;
    c.voice = v;
    if (channel) *channel = SndChannel{system, v, rv.gen};
    return Record(c);
}

SndResult FMOD_Channel_SetVolume(SndChannel channel, float volume)
{
    SndCall c = Begin("FMOD_Channel_SetVolume");
    c.voice = channel.voice;
    c.volume = volume;
    RecVoice *v = VoiceOf(channel);
    if (v) c.path = v->path;
    if (c.result == SND_OK && (!v || !std::isfinite(volume) || volume < 0))
        c.result = SND_ERR_INVALID_PARAM;
    if (c.result == SND_OK) v->volume = volume;
    return Record(c);
}

// A stale or empty handle stops nothing; `live` tells whether something fell silent.
SndResult FMOD_Channel_Stop(SndChannel channel)
{
    SndCall c = Begin("FMOD_Channel_Stop");
    c.voice = channel.voice;
    RecVoice *v = VoiceOf(channel);
    if (v) c.path = v->path;
    if (c.result == SND_OK && !v) c.result = SND_ERR_INVALID_PARAM;
    if (c.result == SND_OK) {
        c.live = v->playing;
        v->playing = false;
    }
    return Record(c);
}

// Stops every voice that plays the sound, as the real layer must before it frees the data.
SndResult FMOD_Sound_Release(SndSound *sound)
{
    SndCall c = Begin("FMOD_Sound_Release");
    if (sound) c.path = sound->path;
    if (c.result == SND_OK && !sound) c.result = SND_ERR_INVALID_PARAM;
    if (c.result != SND_OK) return Record(c);
    for (RecVoice &v : voices)
        if (v.sound == sound) {
            v.playing = false;
            v.sound = nullptr;
        }
    delete sound;
    return Record(c);
}

SndResult FMOD_System_Close(SndSystem *system)
{
    SndCall c = Begin("FMOD_System_Close");
    if (c.result == SND_OK && !system) c.result = SND_ERR_INVALID_PARAM;
    if (c.result == SND_OK && system->ready) {
        system->ready = false;
        for (RecVoice &v : voices)
            v.playing = false;
    }
    return Record(c);
}

SndResult FMOD_System_Release(SndSystem *system)
{
    SndCall c = Begin("FMOD_System_Release");
    if (c.result == SND_OK && !system) c.result = SND_ERR_INVALID_PARAM;
    if (c.result == SND_OK) {
        voices.clear();
        delete system;
    }
    return Record(c);
}

void SndRecordFinish(int voice)
{
    if (voice >= 0 && voice < (int)voices.size()) voices[voice].playing = false;
}

std::vector<std::string> SndPlayedPaths()
{
    std::vector<std::string> paths;
    for (const SndCall &c : sndcalls)
        if (c.call == "FMOD_System_PlaySound" && c.result == SND_OK) paths.push_back(c.path);
    return paths;
}

std::string SndLastPlayed()
{
    const std::vector<std::string> paths = SndPlayedPaths();
    return paths.empty() ? "" : paths.back();
}

bool SndIsPlaying(const std::string &path)
{
    for (const RecVoice &v : voices)
        if (v.playing && v.path == path) return true;
    return false;
}

float SndVolumeOf(const std::string &path)
{
    const RecVoice *newest = nullptr;
    for (const RecVoice &v : voices)
        if (v.path == path && (!newest || v.started > newest->started)) newest = &v;
    return newest ? newest->volume : 0.0f;
}
