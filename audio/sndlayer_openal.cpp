// Our sound layer on OpenAL Soft: sounds decoded on worker threads, modules played live.
#include "audio/sndlayer.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/alvoices.h"
#include "audio/decode.h"
#include "audio/sndsettings.h"

constexpr int MAXVOICES = 1024;               // bound on the pool a caller may ask for
constexpr const char *SINCRESAMPLER = "Sinc"; // in the names of OpenAL Soft's sinc resamplers
constexpr const char *FASTRESAMPLER = "fast"; // in those of their cheaper variants
constexpr unsigned MAXWORKERS = 4;            // decoding threads, one a core up to this
// A module's opening is rendered when it loads, so a play queues it at once; the feeder has
// that long (372 ms) to make the module and render what follows.
constexpr size_t HEADFRAMES = 16384;
constexpr size_t STREAMFRAMES = 16384; // frames in each buffer the feeder queues (372 ms)
constexpr int STREAMBUFFERS = 3;       // buffers a playing module cycles through
// The feeder's nap while music plays: long, since every wake costs, yet two buffers short of
// the queue, so a stalled machine has most of a second before the music runs dry.
constexpr auto FEEDPERIOD = std::chrono::milliseconds(250);
constexpr int STEREO = 2;

enum LoadState { LOADING, LOADED, FAILED };

// A sound file the workers have yet to load.
struct Job {
    SndSound *sound;
    std::string path;
    bool measure; // only its length is wanted: the system is mute
};

// One system: the settings given before Init, then the open output, its voices and threads.
struct SndSystem {
    SndSettings settings; // what the banks asked for before Init
    bool mute = false;    // Init found no output: sounds are measured, never played
    ALCdevice *device = nullptr;
    ALCcontext *context = nullptr;  // non-null while initialised
    AlVoices voices;                // the pool, and the modules its voices play
    std::vector<SndSound *> sounds; // every live sound, freed with the system

    // Everything above and in the sounds is touched under this lock, by the caller's thread,
    // the workers and the feeder alike.
    std::mutex lock;
    std::condition_variable loaded; // a sound finished loading
    std::condition_variable work;   // a job came, or the workers must end
    std::condition_variable feed;   // a module started playing, or the feeder must end
    bool feedcall = false;          // set with every notice to the feeder, so none is missed
    std::deque<Job> jobs;
    int loading = 0; // sounds queued or in a worker's hands
    bool closing = false;
    std::vector<std::thread> workers; // started by the first sound created
    std::thread feeder;               // started by Init
};

struct SndSound {
    SndSystem *sys = nullptr;
    unsigned mode = 0;         // SND_LOOP_NORMAL loops every later play
    LoadState state = LOADING; // the rest is the worker's until this leaves LOADING
    SndResult result = SND_OK; // why it failed to load
    unsigned length = 0;       // milliseconds of one play
    ALuint buffer = 0;         // the whole sound; 0 for a module played live
    // A module played live: its file, and its opening rendered once.
    std::shared_ptr<const std::vector<char>> module;
    ALuint head = 0;
};

using Hold = std::unique_lock<std::mutex>;

static void MakeCurrent(SndSystem *system)
{
    if (alcGetCurrentContext() != system->context) alcMakeContextCurrent(system->context);
}

// The layer's own threads talk to their system's context whatever the caller makes current.
static void UseContextOnThisThread(ALCcontext *context)
{
    static const auto set =
        alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context")
            ? (PFNALCSETTHREADCONTEXTPROC)alcGetProcAddress(nullptr, "alcSetThreadContext")
            : nullptr;
    if (set) set(context);
}

// The voice a handle names, or -1 when the handle is empty, stale or its system closed.
static int VoiceOf(SndChannel channel)
{
    SndSystem *sys = channel.sys;
    if (!sys || !sys->context) return -1;
    MakeCurrent(sys);
    return AlVoiceOf(&sys->voices, channel);
}

// The index of OpenAL Soft's best windowed-sinc resampler: the highest order it offers, not its
// "fast" variant, a cheaper approximation of the same filter. -1 when it offers no choice.
static int BestResampler()
{
    if (!alIsExtensionPresent("AL_SOFT_source_resampler")) return -1;
    auto getstringi = (LPALGETSTRINGISOFT)alGetProcAddress("alGetStringiSOFT");
    const int count = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
    int best = -1, bestorder = 0;
    for (int i = 0; getstringi && i < count; i++) {
        const ALchar *name = getstringi(AL_RESAMPLER_NAME_SOFT, i);
        if (!name || !strstr(name, SINCRESAMPLER) || strstr(name, FASTRESAMPLER)) continue;
        const int order = atoi(name); // "23rd order Sinc"
        if (order > bestorder) best = i, bestorder = order;
    }
    return best;
}

// Every source plays through the windowed sinc: the narration's 16 kHz, stepped up to the
// output's rate, would otherwise hiss with its own images above 8 kHz. The banks' request for
// linear resampling on SigmaTel chips was the original mixer's own quirk for that driver;
// OpenAL Soft mixes the same way on every device, so here the request keeps only its 48 kHz
// mixing rate. A stereo sound's channels go straight to the speakers.
static void SetUpSources(SndSystem *system)
{
    const int resampler = BestResampler();
    const bool direct = alIsExtensionPresent("AL_SOFT_direct_channels");
    for (ALuint source : system->voices.sources) {
        if (resampler >= 0) alSourcei(source, AL_SOURCE_RESAMPLER_SOFT, resampler);
        if (direct) alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
}

// A module of the play's bytes that has rendered the opening already, as the head buffer holds.
static openmpt_module *ModulePastHead(const std::vector<char> &bytes, bool loop,
                                      std::vector<int16_t> *scratch)
{
    openmpt_module *mod = OpenModule(bytes);
    if (!mod) return nullptr;
    openmpt_module_set_repeat_count(mod, loop ? -1 : 0);
    openmpt_module_read_interleaved_stereo(mod, MODULERATE, HEADFRAMES, scratch->data());
    return mod;
}

// Renders the opening; a song that ends within it becomes an ordinary whole sound.
static SndResult LoadModule(SndSound *sound, const char *path)
{
    std::vector<char> bytes;
    if (ReadModule(path, &bytes) != SND_OK) return SND_ERR_FILE;
    openmpt_module *mod = OpenModule(bytes);
    if (!mod) return SND_ERR_FILE;
    sound->length = (unsigned)(openmpt_module_get_duration_seconds(mod) * 1000);
    std::vector<int16_t> head(HEADFRAMES * STEREO);
    const size_t got =
        openmpt_module_read_interleaved_stereo(mod, MODULERATE, HEADFRAMES, head.data());
    SndResult result = got ? SND_OK : SND_ERR_FILE;
    ALuint buffer = 0;
    if (result == SND_OK)
        result = AlMakeBuffer(head.data(), got * STEREO, STEREO, MODULERATE, &buffer);
    if (result != SND_OK || got < HEADFRAMES) {
        openmpt_module_destroy(mod);
        sound->buffer = buffer;
        return result;
    }
    openmpt_module_destroy(mod);
    sound->head = buffer;
    sound->module = std::make_shared<const std::vector<char>>(std::move(bytes));
    return SND_OK;
}

// The decoded samples live only in this call: once OpenAL Soft has its copy they are freed.
static SndResult LoadSampled(SndSound *sound, const char *path)
{
    Pcm pcm;
    const SndResult decoded = Decode(path, &pcm);
    if (decoded != SND_OK) return decoded;
    sound->length = Milliseconds(pcm.count / pcm.channels, pcm.rate);
    return AlMakeBuffer(pcm.samples, pcm.count, pcm.channels, pcm.rate, &sound->buffer);
}

// A mute system only measures its sounds: reading an Ogg Vorbis file's headers sets its decoder
// up, a millisecond or two, so this too is the workers' job.
static SndResult Load(SndSound *sound, const char *path, bool measure)
{
    if (measure) return Measure(path, &sound->length);
    try {
        return IsModule(path) ? LoadModule(sound, path) : LoadSampled(sound, path);
    } catch (const std::bad_alloc &) {
        return SND_ERR_MEMORY;
    }
}

static void WorkerMain(SndSystem *system)
{
    UseContextOnThisThread(system->context);
    Hold hold(system->lock);
    for (;;) {
        system->work.wait(hold, [system] { return system->closing || !system->jobs.empty(); });
        if (system->jobs.empty()) break;
        const Job job = std::move(system->jobs.front());
        system->jobs.pop_front();
        hold.unlock();
        const SndResult result = Load(job.sound, job.path.c_str(), job.measure);
        hold.lock();
        job.sound->result = result;
        job.sound->state = result == SND_OK ? LOADED : FAILED;
        system->loading--;
        system->loaded.notify_all();
    }
    UseContextOnThisThread(nullptr);
}

// Makes the module of a play that has none yet. Making one takes milliseconds, so the lock is
// let go meanwhile; a play stopped or replaced by then throws the module away.
static void MakeModule(SndSystem *system, int voice, std::vector<int16_t> *scratch, Hold &hold)
{
    AlStream &stream = system->voices.streams[voice];
    const std::shared_ptr<const std::vector<char>> bytes = stream.file;
    const unsigned ticket = stream.ticket;
    const bool loop = stream.loop;
    hold.unlock();
    openmpt_module *mod = ModulePastHead(*bytes, loop, scratch);
    hold.lock();
    if (stream.ticket != ticket) {
        if (mod) openmpt_module_destroy(mod);
        return;
    }
    stream.mod = mod;
    if (!mod) stream.ended = true; // out of memory: the opening plays alone
}

// Feeds every playing module; naps between rounds while something plays, sleeps until woken
// when nothing does.
static void FeederMain(SndSystem *system)
{
    UseContextOnThisThread(system->context);
    std::vector<int16_t> scratch(std::max(HEADFRAMES, STREAMFRAMES) * STEREO);
    Hold hold(system->lock);
    const auto called = [system] { return system->feedcall; };
    while (!system->closing) {
        system->feedcall = false;
        bool playing = false;
        for (int v = 0; v < (int)system->voices.streams.size(); v++) {
            const AlStream &stream = system->voices.streams[v];
            if (stream.file && !stream.mod && !stream.ended) MakeModule(system, v, &scratch, hold);
            if (stream.mod) AlFeed(&system->voices, v, scratch.data());
            playing |= stream.mod && !stream.ended;
        }
        if (playing)
            system->feed.wait_for(hold, FEEDPERIOD, called);
        else
            system->feed.wait(hold, called);
    }
    UseContextOnThisThread(nullptr);
}

// Lets every load finish, then ends the layer's threads.
static void StopThreads(SndSystem *system)
{
    {
        Hold hold(system->lock);
        system->loaded.wait(hold, [system] { return system->loading == 0; });
        system->closing = true;
        system->feedcall = true;
    }
    system->work.notify_all();
    system->feed.notify_all();
    for (std::thread &worker : system->workers)
        worker.join();
    system->workers.clear();
    if (system->feeder.joinable()) system->feeder.join();
}

static void FreeSound(SndSound *sound)
{
    if (sound->buffer) alDeleteBuffers(1, &sound->buffer);
    if (sound->head) alDeleteBuffers(1, &sound->head);
    sound->buffer = sound->head = 0;
    sound->module.reset();
}

static void CloseOutput(SndSystem *system)
{
    StopThreads(system);
    MakeCurrent(system);
    AlCloseVoices(&system->voices);
    for (SndSound *sound : system->sounds)
        FreeSound(sound);
    AlCloseOutput(&system->device, &system->context);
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
    system->mute =
        !AlOpenOutput(maxchannels, system->settings.samplerate, &system->device, &system->context);
    if (system->mute) return SND_ERR_OUTPUT_INIT;
    if (AlOpenVoices(&system->voices, maxchannels, STREAMBUFFERS, STREAMFRAMES) != SND_OK) {
        CloseOutput(system);
        return SND_ERR_MEMORY;
    }
    SetUpSources(system);
    system->closing = false;
    system->feeder = std::thread(FeederMain, system);
    return SND_OK;
}

// A worker a core for the job just queued; with none to be had, the caller's thread does it.
static void StartWorker(SndSystem *system, Hold &hold)
{
    // Asked once: each answer reads a file, and this runs under the lock for every sound.
    static const unsigned cores =
        std::max(1u, std::min(std::thread::hardware_concurrency(), MAXWORKERS));
    try {
        if (system->workers.size() < cores) system->workers.emplace_back(WorkerMain, system);
    } catch (const std::exception &) {
    }
    if (!system->workers.empty()) {
        system->work.notify_one();
        return;
    }
    const Job job = std::move(system->jobs.back());
    system->jobs.pop_back();
    hold.unlock();
    const SndResult result = Load(job.sound, job.path.c_str(), job.measure);
    hold.lock();
    job.sound->result = result;
    job.sound->state = result == SND_OK ? LOADED : FAILED;
    system->loading--;
}

// Loading is queued for the workers; FMOD_Sound_Ready tells how it went.
SndResult FMOD_System_CreateSound(SndSystem *system, const char *path, unsigned mode, void *,
                                  SndSound **sound)
{
    if (sound) *sound = nullptr;
    if (!system || !path || !sound) return SND_ERR_INVALID_PARAM;
    if (!system->context && !system->mute) return SND_ERR_NOT_READY;
    SndSound *s = new (std::nothrow) SndSound;
    if (s) {
        s->sys = system;
        s->mode = mode;
    }
    if (!s) return SND_ERR_MEMORY;
    Hold hold(system->lock);
    try {
        system->sounds.reserve(system->sounds.size() + 1);
        system->jobs.push_back(Job{s, path, !system->context});
    } catch (const std::bad_alloc &) {
        delete s;
        return SND_ERR_MEMORY;
    }
    system->sounds.push_back(s);
    system->loading++;
    StartWorker(system, hold);
    *sound = s;
    return SND_OK;
}

SndResult FMOD_Sound_SetMode(SndSound *sound, unsigned mode)
{
    if (!sound) return SND_ERR_INVALID_PARAM;
    Hold hold(sound->sys->lock);
    sound->mode = mode;
    return SND_OK;
}

static SndResult WaitLoaded(SndSound *sound, Hold &hold)
{
    sound->sys->loaded.wait(hold, [sound] { return sound->state != LOADING; });
    return sound->state == LOADED ? SND_OK : sound->result;
}

SndResult FMOD_Sound_Ready(SndSound *sound)
{
    if (!sound) return SND_ERR_INVALID_PARAM;
    Hold hold(sound->sys->lock);
    return WaitLoaded(sound, hold);
}

SndResult FMOD_Sound_GetLength(SndSound *sound, unsigned *length, unsigned lengthtype)
{
    if (!sound || !length || lengthtype != SND_TIMEUNIT_MS) return SND_ERR_INVALID_PARAM;
    Hold hold(sound->sys->lock);
    const SndResult loaded = WaitLoaded(sound, hold);
    if (loaded == SND_OK) *length = sound->length;
    return loaded;
}

// A channel that started paused could never be heard, since no call resumes one.
SndResult FMOD_System_PlaySound(SndSystem *system, int channelid, SndSound *sound, bool paused,
                                SndChannel *channel)
{
    if (channel) *channel = SndChannel();
    if (!system || !sound || sound->sys != system || paused) return SND_ERR_INVALID_PARAM;
    Hold hold(system->lock);
    if (!system->context) return SND_ERR_NOT_READY;
    const SndResult loaded = WaitLoaded(sound, hold);
    if (loaded != SND_OK) return loaded;
    if (!sound->buffer && !sound->head) return SND_ERR_NOT_READY; // made while mute
    MakeCurrent(system);
    const bool loop = (sound->mode & SND_LOOP_NORMAL) != 0;
    int voice = -1;
    const SndResult played =
        AlPlay(&system->voices, channelid, sound, sound->buffer, sound->head, loop, &voice);
    if (played != SND_OK) return played;
    // The feeder makes the module that renders the rest.
    if (sound->head) {
        system->voices.streams[voice].file = sound->module;
        system->feedcall = true;
        system->feed.notify_one();
    }
    if (channel) *channel = SndChannel{system, voice, system->voices.gens[voice]};
    return SND_OK;
}

SndResult FMOD_Channel_SetVolume(SndChannel channel, float volume)
{
    if (!channel.sys) return SND_ERR_INVALID_PARAM;
    Hold hold(channel.sys->lock);
    const int voice = VoiceOf(channel);
    if (voice < 0 || !std::isfinite(volume) || volume < 0.0f) return SND_ERR_INVALID_PARAM;
    alSourcef(channel.sys->voices.sources[voice], AL_GAIN, volume);
    return SND_OK;
}

// A handle whose voice has played something since is stale and stops nothing; a channel
// whose sound has ended is already stopped, so stopping it again changes nothing.
SndResult FMOD_Channel_Stop(SndChannel channel)
{
    if (!channel.sys) return SND_ERR_INVALID_PARAM;
    Hold hold(channel.sys->lock);
    const int voice = VoiceOf(channel);
    if (voice < 0) return SND_ERR_INVALID_PARAM;
    AlStop(&channel.sys->voices, voice);
    return SND_OK;
}

SndResult FMOD_Sound_Release(SndSound *sound)
{
    if (!sound) return SND_ERR_INVALID_PARAM;
    SndSystem *system = sound->sys;
    Hold hold(system->lock);
    WaitLoaded(sound, hold);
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

// A mute system has no output to close, but its workers may have measured its sounds.
SndResult FMOD_System_Close(SndSystem *system)
{
    if (!system) return SND_ERR_INVALID_PARAM;
    if (system->context)
        CloseOutput(system);
    else
        StopThreads(system);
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
