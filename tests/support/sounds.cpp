// Test sounds: tones, a tiny tracker module, and the stretches where a recorded mix sounds.
#include "tests/support/sounds.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <cstdint>

// A 440 Hz sine at half of full scale, in any format libsndfile writes.
void WriteTone(const std::string &path, int format, double seconds, int channels)
{
    SF_INFO info = {};
    info.samplerate = TONERATE;
    info.channels = channels;
    info.format = format;
    SNDFILE *f = sf_open(path.c_str(), SFM_WRITE, &info);
    // sf_strerror(nullptr) describes why the last open failed.
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    // The frame count is truncated, so 0.5 seconds gives half of TONERATE frames.
    const int frames = (int)(seconds * TONERATE);
    std::vector<float> samples((size_t)frames * channels);
    for (int i = 0; i < frames; i++)
        for (int c = 0; c < channels; c++)
            samples[(size_t)i * channels + c] = 0.5f * (float)sin(2 * M_PI * 440.0 * i / TONERATE);
    sf_writef_float(f, samples.data(), frames);
    sf_close(f);
}

SndSound *LoadSound(SndSystem *sys, const std::string &path, unsigned mode)
{
    SndSound *s = nullptr;
    // The sound is created in the default mode and then switched to `mode`.
    EXPECT_EQ(FMOD_System_CreateSound(sys, path.c_str(), SND_DEFAULT, nullptr, &s), SND_OK);
    EXPECT_EQ(FMOD_Sound_SetMode(s, mode), SND_OK);
    return s;
}

SndChannel PlayAnywhere(SndSystem *sys, SndSound *sound)
{
    SndChannel ch;
    // Any free channel is taken, and `false` starts it unpaused.
    EXPECT_EQ(FMOD_System_PlaySound(sys, SND_CHANNEL_FREE, sound, false, &ch), SND_OK);
    return ch;
}

// `wav` must be the file the layer's wave output writes to; the result is the sample rate in that
// file's header, or 0 when the system failed to initialise or the file cannot be opened.
int RecordedRateAfterSoftwareFormat(int rate, const std::string &wav)
{
    SndSystem *sys = nullptr;
    EXPECT_EQ(FMOD_System_Create(&sys), SND_OK);
    EXPECT_EQ(FMOD_System_SetSoftwareFormat(sys, rate, SND_SOUND_FORMAT_PCMFLOAT, 0, 0,
                                            SND_DSP_RESAMPLER_LINEAR),
              SND_OK);
    const SndResult init = FMOD_System_Init(sys, 100, 0, nullptr);
    EXPECT_EQ(init, SND_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // a little mixing to record
    EXPECT_EQ(FMOD_System_Release(sys), SND_OK);

    SF_INFO info = {};
    // The file is opened only after a successful init; otherwise it is left alone and the
    // expectation below fails.
    SNDFILE *f = init == SND_OK ? sf_open(wav.c_str(), SFM_READ, &info) : nullptr;
    EXPECT_NE(f, nullptr) << wav;
    if (f) sf_close(f);
    return f ? info.samplerate : 0;
}

// Appends `v` as little-endian bytes at the end, unlike PutLe, which overwrites bytes in place.
static void Put(std::string &s, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; i++)
        s += (char)((v >> (8 * i)) & 0xff);
}

static void PutText(std::string &s, const char *text, size_t len)
{
    // Pads with NULs or cuts to exactly `len` bytes: "tone" into 20 leaves 16 NULs after it.
    std::string t(text);
    t.resize(len, '\0');
    s += t;
}

std::string TinyXm(int rows, int pan, bool held)
{
    constexpr int period = 64; // samples of the looped sine
    // A held note adds a second pattern of only empty rows, and the restart position (patterns -
    // 1) loops on it, so the opening note is never struck again.
    const int patterns = held ? 2 : 1;
    std::string s = "Extended Module: ";
    PutText(s, "tone", 20);
    s += '\x1a';
    PutText(s, "quibberzap test", 20);
    Put(s, 0x0104, 2); // format version
    Put(s, 276, 4);    // header size
    // length, restart, channels, patterns, instruments, linear frequencies, speed, BPM
    for (int v : {patterns, patterns - 1, 1, patterns, 1, 1, 6, 125})
        Put(s, v, 2);
    std::string orders(256, '\0');
    // The second order entry plays pattern 1; with one pattern the song length of 1 never reaches
    // it.
    orders[1] = 1;
    s += orders;

    for (int p = 0; p < patterns; p++) {
        std::string rowdata = p == 0 ? "\x83\x31\x01" : "\x80"; // note C, instrument 1
        // The row after the note is followed by rows - 1 empty rows, so `rows` must be at least 1;
        // rows=16 packs pattern 0 into 3 + 15 = 18 bytes.
        rowdata += std::string(rows - 1, '\x80');
        Put(s, 9, 4);
        s += '\0';
        Put(s, rows, 2);
        // The packed size of this pattern's row data.
        Put(s, rowdata.size(), 2);
        s += rowdata;
    }

    Put(s, 243, 4);
    PutText(s, "sine", 22);
    s += '\0';
    Put(s, 1, 2);                                      // samples
    Put(s, 40, 4);                                     // sample header size
    // 210 zero bytes fill the instrument fields listed here.
    s += std::string(96 + 48 + 48 + 10 + 4 + 4, '\0'); // keymap, envelopes, vibrato, fadeout
    // 64 16-bit samples take 128 bytes, and the loop covers all of them.
    Put(s, period * 2, 4);                             // length in bytes
    Put(s, 0, 4);                                      // loop start
    Put(s, period * 2, 4);                             // loop length
    // volume, finetune, 16-bit forward loop, panning, relative note, reserved
    s += std::string("\x40\x00\x11", 3);
    // The pan byte goes into the sample header as given.
    s += (char)pan;
    s += std::string("\x00\x00", 2);
    PutText(s, "sine", 22);
    int16_t prev = 0;
    for (int i = 0; i < period; i++) {
        const int16_t v = (int16_t)(32000 * sin(2 * M_PI * i / period));
        // Samples are stored as differences from the previous one, starting from 0 and wrapping in
        // 16 bits.
        Put(s, (uint16_t)(int16_t)(v - prev), 2);
        prev = v;
    }
    return s;
}

std::vector<float> Samples(const std::string &wav, SF_INFO *info)
{
    SNDFILE *f = sf_open(wav.c_str(), SFM_READ, info);
    if (!f) return {};
    // Room for every frame's interleaved channels.
    std::vector<float> samples((size_t)info->frames * info->channels);
    sf_readf_float(f, samples.data(), info->frames);
    sf_close(f);
    return samples;
}

std::vector<Stretch> Stretches(const std::string &wav, int *rate, double *length)
{
    SF_INFO info = {};
    const std::vector<float> samples = Samples(wav, &info);
    // An unreadable or empty file gives no stretches and leaves *rate and *length unchanged.
    if (samples.empty()) return {};
    *rate = info.samplerate;
    *length = (double)info.frames / info.samplerate;

    constexpr double windowseconds = 0.02, threshold = 0.001;
    // 20 ms windows, 882 frames at 44100 Hz.
    const int window = (int)(info.samplerate * windowseconds);
    auto power = [&](size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from * info.channels; i < to * info.channels; i++)
            sum += (double)samples[i] * samples[i];
        // Mean square over every channel's samples in the range.
        return sum / (double)((to - from) * info.channels);
    };
    std::vector<Stretch> out;
    size_t begin = 0;
    bool inside = false;
    // A trailing partial window is skipped, and a sound still loud at the file's end is never
    // closed, so it is not reported.
    for (size_t w = 0; w + window <= (size_t)info.frames; w += window) {
        const bool loud = std::sqrt(power(w, w + window)) > threshold;
        if (loud && !inside) begin = w;
        // A stretch ends at its first quiet window, and only when it lasted at least three
        // windows; shorter bursts are dropped.
        if (!loud && inside && w - begin >= (size_t)window * 3) {
            // The level is measured over the middle half: a stretch from frame 0 to 8820 is
            // measured over 2205..6615, leaving out its onset and end.
            const size_t quarter = (w - begin) / 4;
            out.push_back({(double)begin / info.samplerate, (double)w / info.samplerate,
                           std::sqrt(power(begin + quarter, w - quarter))});
        }
        inside = loud;
    }
    return out;
}
