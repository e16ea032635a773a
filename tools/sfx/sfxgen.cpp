// The four sound effects (crash, launch, chat sent, chat received), synthesised into WAV files.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using Wave = std::vector<double>; // mono samples, full scale is +-1

constexpr int RATE = 44100;       // samples per second of every effect
constexpr double PEAK = 0.891;    // -1 dBFS: as loud as it gets, with headroom for resampling
constexpr double FADEIN = 0.002;  // seconds: even a hard attack must not start with a step
constexpr double FADEOUT = 0.030; // seconds: every tail is brought down to silence, never cut
constexpr double TWOPI = 6.283185307179586;

static uint32_t noisestate; // the noise generator; each effect reseeds it, so each file repeats

static void SeedNoise(uint32_t seed)
{
    noisestate = seed;
}

// White noise in [-1, 1): xorshift32, the same sequence on every machine.
static double Noise()
{
    noisestate ^= noisestate << 13;
    noisestate ^= noisestate >> 17;
    noisestate ^= noisestate << 5;
    return noisestate / 2147483648.0 - 1.0;
}

// Coefficient c of a one-pole low-pass at `hz`, run as y += c * (x - y).
static double LowPassCoef(double hz)
{
    return 1.0 - std::exp(-TWOPI * hz / RATE);
}

static Wave Blank(double seconds)
{
    return Wave(static_cast<size_t>(seconds * RATE + 0.5), 0.0);
}

static double Time(size_t i)
{
    return static_cast<double>(i) / RATE;
}

// The crash: a burst of noise whose low-pass closes as it dies away, with grit on top and a
// thump underneath that sinks in pitch.
static Wave MakeExplode()
{
    SeedNoise(0x51ab1e5u);
    Wave w = Blank(1.1);
    double lp1 = 0, lp2 = 0, phase = 0, crackle = 0;
    for (size_t i = 0; i < w.size(); i++) {
        double t = Time(i);
        double c = LowPassCoef(150.0 + 6000.0 * std::exp(-t / 0.10));
        lp1 += c * (Noise() - lp1);
        lp2 += c * (lp1 - lp2);
        // Rare pops of debris, each decaying in a few milliseconds.
        double r = Noise();
        if (r > 0.997) crackle = Noise();
        crackle *= 0.995;
        phase += TWOPI * (38.0 + 110.0 * std::exp(-t / 0.07)) / RATE;
        double rumble = 3.0 * lp2 * std::exp(-t / 0.30);
        double thump = 0.8 * std::sin(phase) * std::exp(-t / 0.22);
        w[i] = rumble + thump + 0.3 * crackle * std::exp(-t / 0.35);
    }
    return w;
}

// Start of play: a zap that dives in pitch, two soft squares a fifth apart for bite, and a
// hiss at the very start for the launch.
static Wave MakeShot()
{
    SeedNoise(0x5407u);
    Wave w = Blank(0.4);
    double p1 = 0, p2 = 0, lp = 0;
    for (size_t i = 0; i < w.size(); i++) {
        double t = Time(i);
        double hz = 220.0 + 1900.0 * std::exp(-t / 0.07);
        p1 += TWOPI * hz / RATE;
        p2 += TWOPI * hz * 1.503 / RATE; // a slightly wide fifth shimmers against the first
        double zap = 0.7 * std::tanh(4.0 * std::sin(p1)) + 0.35 * std::tanh(3.0 * std::sin(p2));
        double n = Noise();
        lp += LowPassCoef(3000.0) * (n - lp);
        double hiss = 0.5 * (n - lp) * std::exp(-t / 0.03); // the high part of the noise
        w[i] = zap * std::exp(-t / 0.11) + hiss;
    }
    return w;
}

// Chat message sent: a soft blip that rises an octave and a half, in a breath of band-passed
// noise that rises with it.
static Wave MakeSend()
{
    SeedNoise(0x5e9du);
    constexpr double LENGTH = 0.3;
    Wave w = Blank(LENGTH);
    double phase = 0, lo1 = 0, lo2 = 0, hi1 = 0, hi2 = 0;
    for (size_t i = 0; i < w.size(); i++) {
        double t = Time(i);
        double u = t / LENGTH;
        phase += TWOPI * 420.0 * std::pow(2.0, 1.5 * u) / RATE;
        double tone = std::sin(phase) + 0.2 * std::sin(2 * phase);
        double blip = tone * std::min(1.0, t / 0.015) * std::exp(-t / 0.12);
        // Two low-passes a little apart leave a band between them; its centre follows the blip.
        double clo = LowPassCoef(900.0 + 2700.0 * u), chi = LowPassCoef(500.0 + 1500.0 * u);
        lo1 += clo * (Noise() - lo1);
        lo2 += clo * (lo1 - lo2);
        hi1 += chi * (lo2 - hi1);
        hi2 += chi * (hi1 - hi2);
        double whoosh = 0.5 * (lo2 - hi2) * std::sin(TWOPI * 0.5 * u);
        w[i] = blip + whoosh;
    }
    return w;
}

// One struck tone of the chime, `t` seconds after it was struck; its octave partial dies first.
static double Chime(double t, double hz)
{
    if (t < 0) return 0;
    double body =
        std::sin(TWOPI * hz * t) + 0.3 * std::sin(TWOPI * 2 * hz * t) * std::exp(-t / 0.05);
    return std::min(1.0, t / 0.005) * std::exp(-t / 0.12) * body;
}

// Chat message received: a friendly two-tone chime, the second tone a fifth above the first.
static Wave MakeReceive()
{
    Wave w = Blank(0.4);
    for (size_t i = 0; i < w.size(); i++) {
        double t = Time(i);
        w[i] = 0.8 * Chime(t, 880.0) + Chime(t - 0.11, 1318.5);
    }
    return w;
}

// Raised-cosine fades at both ends, so the file starts and ends at silence.
static void Fade(Wave &w)
{
    size_t in = static_cast<size_t>(FADEIN * RATE), out = static_cast<size_t>(FADEOUT * RATE);
    for (size_t i = 0; i < in && i < w.size(); i++)
        w[i] *= 0.5 - 0.5 * std::cos(TWOPI * 0.5 * i / in);
    for (size_t i = 0; i < out && i < w.size(); i++)
        w[w.size() - 1 - i] *= 0.5 - 0.5 * std::cos(TWOPI * 0.5 * i / out);
}

static void Normalise(Wave &w)
{
    double peak = 0;
    for (double x : w)
        peak = std::max(peak, std::fabs(x));
    if (peak > 0)
        for (double &x : w)
            x *= PEAK / peak;
}

static bool WriteWav(const std::string &path, const Wave &w)
{
    std::vector<short> pcm(w.size());
    for (size_t i = 0; i < w.size(); i++)
        pcm[i] = static_cast<short>(std::lround(std::clamp(w[i], -1.0, 1.0) * 32767.0));
    SF_INFO info = {};
    info.samplerate = RATE;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) {
        std::fprintf(stderr, "sfxgen: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    bool ok = sf_write_short(f, pcm.data(), static_cast<sf_count_t>(pcm.size())) ==
              static_cast<sf_count_t>(pcm.size());
    return sf_close(f) == 0 && ok;
}

// One effect file and the synthesiser that makes it, in the order of the effects bank.
struct Effect {
    const char *file;
    Wave (*make)();
};

const Effect effects[] = {
    {"explode.wav", MakeExplode},
    {"shot.wav", MakeShot},
    {"send.wav", MakeSend},
    {"receive.wav", MakeReceive},
};
static_assert(sizeof(effects) / sizeof(effects[0]) == 4, "the effects bank holds four sounds");

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfxgen OUTPUT_FOLDER\n");
        return 2;
    }
    for (const Effect &e : effects) {
        Wave w = e.make();
        Fade(w);
        Normalise(w);
        if (!WriteWav(std::string(argv[1]) + "/" + e.file, w)) return 1;
    }
    return 0;
}
