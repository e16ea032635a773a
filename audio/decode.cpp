// Sound files to 16-bit samples: libsndfile for WAV and Ogg Vorbis, libopenmpt for XM modules.
#include "audio/decode.h"

#include <libopenmpt/libopenmpt.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>

#include "audio/samplemem.h"

constexpr size_t MODULEBLOCK = 4096;   // frames rendered per libopenmpt call
constexpr int MODULEINTERPOLATION = 2; // taps of libopenmpt's resampler: linear

Pcm::~Pcm()
{
    PagesFree(samples, capacity * sizeof(int16_t));
}

// Room for `capacity` samples; the pages move rather than being copied when they grow.
static bool GrowPcm(Pcm *pcm, size_t capacity)
{
    const size_t bytes = capacity * sizeof(int16_t);
    void *p = pcm->samples ? PagesResize(pcm->samples, pcm->capacity * sizeof(int16_t), bytes)
                           : PagesAlloc(bytes);
    if (!p) return false;
    pcm->samples = (int16_t *)p;
    pcm->capacity = capacity;
    return true;
}

static bool HasExtension(const char *path, const char *ext)
{
    const char *dot = strrchr(path, '.');
    return dot && strcasecmp(dot, ext) == 0;
}

bool IsModule(const char *path)
{
    return HasExtension(path, ".xm");
}

static uint32_t Le32(const unsigned char *p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24;
}

static unsigned Le16(const unsigned char *p)
{
    return p[0] | p[1] << 8;
}

// libsndfile tells a file's format by its content, from the dozens it reads, and shortens a cut
// WAV to the samples that are there. So before any of its parsers sees a file, the file's head
// must be the one its name promises: a RIFF WAVE whose stated length the file holds, or an Ogg
// page. Any other name is no sampled sound of the game's.
static bool HeadMatchesName(const char *path)
{
    FILE *f = fopen(path, "rb");
    if (!f) return false;
    unsigned char h[12];
    const bool gotheader = fread(h, 1, sizeof h, f) == sizeof h;
    const long size = fseek(f, 0, SEEK_END) == 0 ? ftell(f) : -1;
    fclose(f);
    if (!gotheader) return false;
    if (HasExtension(path, ".wav"))
        return memcmp(h, "RIFF", 4) == 0 && memcmp(h + 8, "WAVE", 4) == 0 &&
               (long long)Le32(h + 4) + 8 <= size;
    return HasExtension(path, ".ogg") && memcmp(h, "OggS", 4) == 0;
}

// And what libsndfile then found must be what the name says: WAV, or Vorbis in Ogg.
static bool FormatMatchesName(const char *path, const SF_INFO &info)
{
    const int type = info.format & SF_FORMAT_TYPEMASK;
    if (HasExtension(path, ".wav")) return type == SF_FORMAT_WAV;
    return type == SF_FORMAT_OGG && (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS;
}

// libopenmpt plays a cut module with the missing patterns and samples left silent, so the XM
// layout is walked to see that every part its headers promise is in the file. Counts beyond
// the format's own limits are refused first: with parts of no length, 65535 instruments of
// 65535 samples each would keep this walk going for minutes.
static bool XmIsWhole(const std::vector<char> &data)
{
    constexpr size_t SIZEFIELD = 60;         // the header's own length is counted from here
    constexpr size_t FIXEDHEADER = 80;       // up to and including the instrument count
    constexpr unsigned MAXPATTERNS = 256;    // in a module
    constexpr unsigned MAXINSTRUMENTS = 128; // in a module
    constexpr unsigned MAXSAMPLES = 16;      // in an instrument
    const unsigned char *p = (const unsigned char *)data.data();
    const uint64_t size = data.size();
    if (size < FIXEDHEADER || memcmp(p, "Extended Module: ", 17) != 0) return false;
    const unsigned patterns = Le16(p + 70), instruments = Le16(p + 72);
    if (patterns > MAXPATTERNS || instruments > MAXINSTRUMENTS) return false;
    uint64_t pos = SIZEFIELD + Le32(p + SIZEFIELD);
    auto has = [&](uint64_t bytes) { return pos + bytes <= size; };
    for (unsigned i = 0; i < patterns; i++) {
        if (!has(9)) return false;
        pos += Le32(p + pos) + Le16(p + pos + 7); // header, then packed rows
    }
    for (unsigned i = 0; i < instruments; i++) {
        if (!has(29)) return false;
        const unsigned samples = Le16(p + pos + 27);
        if (samples > MAXSAMPLES || (samples && !has(33))) return false;
        const uint64_t sampleheader = samples ? Le32(p + pos + 29) : 0;
        pos += Le32(p + pos);
        uint64_t sampledata = 0;
        for (unsigned s = 0; s < samples; s++, pos += sampleheader) {
            if (!has(4)) return false;
            sampledata += Le32(p + pos);
        }
        pos += sampledata;
    }
    return pos <= size;
}

// What the headers of a sampled sound say is one we play: mono or stereo, of a sane rate and
// length, and of the format its name gives.
static bool SampledIsPlayable(const char *path, const SF_INFO &info)
{
    return info.frames > 0 && info.channels >= 1 && info.channels <= 2 &&
           info.samplerate >= MINRATE && info.samplerate <= MAXRATE &&
           info.frames <= (sf_count_t)(MAXSOUNDSECONDS * info.samplerate) &&
           FormatMatchesName(path, info);
}

// A WAV or Ogg Vorbis file open in libsndfile, or null; no parser of it sees a file whose head
// is not the one its name promises.
static SNDFILE *OpenSampled(const char *path, SF_INFO *info)
{
    *info = {};
    return HeadMatchesName(path) ? sf_open(path, SFM_READ, info) : nullptr;
}

// WAV or Ogg Vorbis, mono or stereo.
static SndResult DecodeSampled(const char *path, Pcm *pcm)
{
    SF_INFO info;
    SNDFILE *file = OpenSampled(path, &info);
    if (!file) return SND_ERR_FILE;
    SndResult result = SampledIsPlayable(path, info) ? SND_OK : SND_ERR_FILE;
    if (result == SND_OK && !GrowPcm(pcm, (size_t)info.frames * info.channels))
        result = SND_ERR_MEMORY;
    if (result == SND_OK) {
        pcm->channels = info.channels;
        pcm->rate = info.samplerate;
        const sf_count_t got = sf_readf_short(file, pcm->samples, info.frames);
        if (got <= 0 || sf_error(file) != SF_ERR_NO_ERROR)
            result = SND_ERR_FILE;
        else
            pcm->count = (size_t)got * info.channels;
    }
    sf_close(file);
    return result;
}

bool ReadWholeFile(const char *path, std::vector<char> *data)
{
    FILE *f = fopen(path, "rb");
    if (!f) return false;
    bool ok = fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? ftell(f) : -1;
    ok = ok && size > 0 && fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        data->resize(size);
        ok = fread(data->data(), 1, size, f) == (size_t)size;
    }
    fclose(f);
    return ok;
}

openmpt_module *OpenModule(const std::vector<char> &data)
{
    int error = 0;
    openmpt_module *mod = openmpt_module_create_from_memory2(
        data.data(), data.size(), openmpt_log_func_silent, nullptr, openmpt_error_func_ignore,
        nullptr, &error, nullptr, nullptr);
    if (!mod) return nullptr;
    openmpt_module_set_repeat_count(mod, 0);
    // By default the library fades out for a moment past the song's end; that would leave a
    // gap at every turn of a loop that starts the song again.
    openmpt_module_ctl_set_text(mod, "play.at_end", "stop");
    return mod;
}

// Renders a tracker module once, start to end, so that looping the result loops the song.
static SndResult RenderModule(openmpt_module *mod, Pcm *pcm)
{
    // Rendering a song whole costs a quarter less with linear interpolation than with
    // libopenmpt's default 8-tap filter. Live play keeps the default: choosing another filter
    // recomputes the resampler's tables, which costs as much as making the module.
    openmpt_module_set_render_param(mod, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH,
                                    MODULEINTERPOLATION);
    const double seconds = std::fmin(openmpt_module_get_duration_seconds(mod), MAXSOUNDSECONDS);
    const size_t maxsamples = (size_t)(MAXSOUNDSECONDS * MODULERATE) * 2;
    pcm->channels = 2;
    pcm->rate = MODULERATE;
    // The song's length is known, so the room is taken once, with a block to spare. A song that
    // plays on past the length libopenmpt foresaw gets twice the room each time: where pages
    // cannot move (Windows) every growth copies the song so far, and steps of a fixed size
    // would copy a ten-minute song hundreds of times.
    size_t room = ((size_t)(seconds * MODULERATE) + MODULEBLOCK) * 2;
    for (;;) {
        if (pcm->count + MODULEBLOCK * 2 > pcm->capacity && !GrowPcm(pcm, room))
            return SND_ERR_MEMORY;
        const size_t got = openmpt_module_read_interleaved_stereo(mod, MODULERATE, MODULEBLOCK,
                                                                  pcm->samples + pcm->count);
        pcm->count += got * 2;
        if (got == 0 || pcm->count >= maxsamples) return pcm->count ? SND_OK : SND_ERR_FILE;
        room = std::min(pcm->capacity * 2, maxsamples + MODULEBLOCK * 2);
    }
}

SndResult ReadModule(const char *path, std::vector<char> *data)
{
    return ReadWholeFile(path, data) && XmIsWhole(*data) ? SND_OK : SND_ERR_FILE;
}

// The module in a file, whole; null when the file or libopenmpt refuses it.
static openmpt_module *OpenModuleFile(const char *path)
{
    std::vector<char> data; // the module keeps its own copy, so this goes at once
    return ReadModule(path, &data) == SND_OK ? OpenModule(data) : nullptr;
}

static SndResult DecodeModule(const char *path, Pcm *pcm)
{
    openmpt_module *mod = OpenModuleFile(path);
    if (!mod) return SND_ERR_FILE;
    const SndResult result = RenderModule(mod, pcm);
    openmpt_module_destroy(mod);
    return result;
}

SndResult Decode(const char *path, Pcm *pcm)
{
    try {
        return IsModule(path) ? DecodeModule(path, pcm) : DecodeSampled(path, pcm);
    } catch (const std::bad_alloc &) {
        return SND_ERR_MEMORY;
    }
}

unsigned Milliseconds(size_t frames, int rate)
{
    return rate > 0 ? (unsigned)(frames * 1000ull / (unsigned)rate) : 0;
}

// libsndfile reads the frame count from the headers (for Ogg Vorbis, from the last page's
// position); libopenmpt works a song's length out from its patterns without rendering it.
static SndResult MeasureSampled(const char *path, unsigned *ms)
{
    SF_INFO info;
    SNDFILE *file = OpenSampled(path, &info);
    if (!file) return SND_ERR_FILE;
    const bool playable = SampledIsPlayable(path, info);
    sf_close(file);
    if (!playable) return SND_ERR_FILE;
    *ms = Milliseconds((size_t)info.frames, info.samplerate);
    return SND_OK;
}

static SndResult MeasureModule(const char *path, unsigned *ms)
{
    openmpt_module *mod = OpenModuleFile(path);
    if (!mod) return SND_ERR_FILE;
    const double seconds = std::fmin(openmpt_module_get_duration_seconds(mod), MAXSOUNDSECONDS);
    openmpt_module_destroy(mod);
    *ms = (unsigned)(seconds * 1000);
    return SND_OK;
}

SndResult Measure(const char *path, unsigned *ms)
{
    try {
        return IsModule(path) ? MeasureModule(path, ms) : MeasureSampled(path, ms);
    } catch (const std::bad_alloc &) {
        return SND_ERR_MEMORY;
    }
}
