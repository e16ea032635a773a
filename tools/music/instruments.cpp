// The instruments: band-limited single-cycle waves, a detuned pad, a bell and a drum kit.
#include "tools/music/instruments.h"

#include <algorithm>
#include <cmath>

using Wave = std::vector<double>; // full scale is +-1

constexpr int CYCLE = 128;     // frames in one cycle of a looped wave: C-4 plays at 261.3 Hz
constexpr int PADCYCLES = 256; // cycles in the pad's loop; its voices differ by one cycle a loop
constexpr int RELNOTE = 24;    // two octaves over the format's 8363 Hz at C-4 gives SAMPLERATE
constexpr int FINETUNE = 2;    // lifts C-4 from 261.3 Hz to about concert pitch, 261.6 Hz
constexpr double LEVEL = 0.9;  // peak of every sample, of full scale
constexpr double TWOPI = 6.283185307179586;
constexpr double C4HZ = SAMPLERATE / CYCLE; // what a one-shot is tuned to, to sit with the waves

static uint32_t noisestate; // the drums' noise; each drum reseeds it, so each file repeats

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

static double LowPassCoef(double hz)
{
    return 1.0 - std::exp(-TWOPI * hz / SAMPLERATE);
}

static double Time(size_t i)
{
    return static_cast<double>(i) / SAMPLERATE;
}

static Wave Blank(double seconds)
{
    return Wave(static_cast<size_t>(seconds * SAMPLERATE + 0.5), 0.0);
}

// Lanczos sigma: tapers the top harmonics so a band-limited edge does not ring.
static double Sigma(int k, int count)
{
    double x = TWOPI * 0.5 * k / (count + 1);
    return std::sin(x) / x;
}

// Adds a saw of `count` harmonics falling as 1/k^rolloff, `cycles` cycles over the length of
// `w`. It starts in the middle of its ramp, so its first frame is 0.
static void AddSaw(Wave &w, int cycles, int count, double rolloff, double gain)
{
    for (int k = 1; k <= count; k++) {
        double a = gain * Sigma(k, count) / std::pow(k, rolloff) * (k % 2 ? -1 : 1);
        for (size_t n = 0; n < w.size(); n++)
            w[n] += a * std::sin(TWOPI * k * cycles * n / w.size());
    }
}

// Adds a triangle of the odd harmonics up to `count`.
static void AddTriangle(Wave &w, int count, double gain)
{
    for (int k = 1; k <= count; k += 2) {
        double a = gain * Sigma(k, count) / (k * k) * ((k / 2) % 2 ? -1 : 1);
        for (size_t n = 0; n < w.size(); n++)
            w[n] += a * std::sin(TWOPI * k * n / w.size());
    }
}

// Adds a pulse high for `duty` of its cycle: the difference of two saws that far apart.
static void AddPulse(Wave &w, int count, double duty, double gain)
{
    for (int k = 1; k <= count; k++) {
        double a = gain * Sigma(k, count) / k, phi = TWOPI * k * duty;
        for (size_t n = 0; n < w.size(); n++) {
            double th = TWOPI * k * n / w.size();
            w[n] += a * (std::sin(th) * (1 - std::cos(phi)) + std::cos(th) * std::sin(phi));
        }
    }
}

static Wave SynthLead()
{
    Wave w(CYCLE);
    AddPulse(w, 14, 0.25, 1);
    return w;
}

static Wave SynthArp()
{
    Wave w(CYCLE);
    AddPulse(w, 12, 0.5, 1);
    return w;
}

static Wave SynthBass()
{
    Wave w(CYCLE);
    AddSaw(w, 1, 30, 1.0, 0.5);
    AddTriangle(w, 15, 0.8);
    return w;
}

static Wave SynthSoft()
{
    Wave w(CYCLE);
    AddTriangle(w, 9, 1);
    return w;
}

static Wave SynthPluck()
{
    Wave w(CYCLE);
    AddTriangle(w, 15, 1);
    AddSaw(w, 1, 8, 2.0, 0.15); // a touch of even harmonics for the pick
    return w;
}

// Three soft saws, one on pitch and two a cycle per loop away (about 7 cents): they drift
// slowly in and out of phase, and every voice still closes its loop exactly.
static Wave SynthPad()
{
    Wave w(CYCLE * PADCYCLES);
    for (int detune = -1; detune <= 1; detune++)
        AddSaw(w, PADCYCLES + detune, 10, 1.6, 1);
    return w;
}

// A struck bell: a few partials, the higher ones dying sooner.
static Wave SynthBell()
{
    struct Partial {
        double ratio, gain, decay;
    };
    const Partial partials[] = {
        {1.0, 1.0, 0.9}, {2.0, 0.4, 0.45}, {3.0, 0.15, 0.3}, {4.2, 0.12, 0.18}, {5.4, 0.06, 0.12},
    };
    Wave w = Blank(2.0);
    for (size_t i = 0; i < w.size(); i++) {
        double t = Time(i);
        for (const Partial &p : partials)
            w[i] += p.gain * std::exp(-t / p.decay) * std::sin(TWOPI * C4HZ * p.ratio * t);
        w[i] *= std::min(1.0, t / 0.003);
    }
    return w;
}

// A sine thump falling in pitch, with a short tick of noise on the beat.
static Wave SynthKick()
{
    SeedNoise(0x6b1c6u);
    Wave w = Blank(0.35);
    double phase = 0;
    for (size_t i = 0; i < w.size(); i++) {
        double t = Time(i);
        phase += TWOPI * (48.0 + 130.0 * std::exp(-t / 0.035)) / SAMPLERATE;
        w[i] = std::sin(phase) * std::exp(-t / 0.16) + 0.3 * Noise() * std::exp(-t / 0.002);
    }
    return w;
}

// A short tone for the drum's body under a longer burst of brighter noise for the wires.
static Wave SynthSnare()
{
    SeedNoise(0x54a5eu);
    Wave w = Blank(0.22);
    double lp = 0;
    for (size_t i = 0; i < w.size(); i++) {
        double t = Time(i);
        double n = Noise();
        lp += LowPassCoef(1200.0) * (n - lp);
        double body = 0.6 * std::sin(TWOPI * 190.0 * t) * std::exp(-t / 0.05);
        w[i] = body + (n - 0.7 * lp) * std::exp(-t / 0.06);
    }
    return w;
}

// Cymbals: noise with its low part taken out, decaying at `decay` seconds.
static Wave Cymbal(uint32_t seed, double seconds, double decay, double cutoff)
{
    SeedNoise(seed);
    Wave w = Blank(seconds);
    double lp = 0;
    for (size_t i = 0; i < w.size(); i++) {
        double n = Noise();
        lp += LowPassCoef(cutoff) * (n - lp);
        w[i] = (n - lp) * std::exp(-Time(i) / decay);
    }
    return w;
}

static Wave SynthHat()
{
    return Cymbal(0x4a7u, 0.08, 0.018, 6000.0);
}
static Wave SynthOpenHat()
{
    return Cymbal(0x0be4u, 0.30, 0.09, 5000.0);
}
static Wave SynthCrash()
{
    return Cymbal(0xc4a54u, 1.20, 0.35, 3000.0);
}

// A one-shot begins and ends at silence, so even a drum cut off by the next never clicks.
static void FadeEnds(Wave &w)
{
    const size_t in = static_cast<size_t>(0.0005 * SAMPLERATE);
    const size_t out = static_cast<size_t>(0.02 * SAMPLERATE);
    for (size_t i = 0; i < in && i < w.size(); i++)
        w[i] *= static_cast<double>(i) / in;
    for (size_t i = 0; i < out && i < w.size(); i++)
        w[w.size() - 1 - i] *= static_cast<double>(i) / out;
}

static std::vector<int16_t> ToPcm(const Wave &w)
{
    double peak = 0;
    for (double x : w)
        peak = std::max(peak, std::fabs(x));
    std::vector<int16_t> pcm(w.size());
    for (size_t i = 0; i < w.size(); i++)
        pcm[i] = static_cast<int16_t>(std::lround(w[i] * LEVEL / peak * 32767.0));
    return pcm;
}

// A point of a volume envelope: at `tick` after the note, volume 0..64.
struct EnvPoint {
    int tick, volume;
};

constexpr int MAXDEFPOINTS = 4;

// How each instrument is made and how it plays.
struct InstrumentDef {
    const char *name;
    Wave (*synth)();
    bool looped; // a looped wave held for as long as the key is down; else a one-shot
    int volume;  // default volume, 0..64
    int panning; // 0 left .. 255 right
    int points;  // envelope points in use, 0 for none
    EnvPoint envelope[MAXDEFPOINTS];
    int sustain;  // the point held while the key is down, -1 for none
    int vibdepth; // automatic vibrato, growing in over vibsweep ticks
    int vibrate;  //
    int vibsweep; //
};

// Every held instrument falls from its sustain point to silence within 5 ticks, less than a row
// at the speed of all our songs, so a key-off on a song's last row ends the note in time.
// In the order of InstrumentId.
const InstrumentDef instrumentdefs[] = {
    // name      synth    looped vol pan  envelope points (tick, volume)              sus vibrato
    {"lead", SynthLead, true, 64, 128, 4, {{0, 52}, {2, 64}, {10, 44}, {15, 0}}, 2, 3, 18, 24},
    {"arp", SynthArp, true, 64, 96, 3, {{0, 64}, {6, 30}, {11, 0}}, 1, 0, 0, 0},
    {"bass", SynthBass, true, 64, 128, 3, {{0, 64}, {8, 46}, {13, 0}}, 1, 0, 0, 0},
    {"soft", SynthSoft, true, 64, 160, 3, {{0, 24}, {4, 60}, {9, 0}}, 1, 4, 20, 16},
    {"pad", SynthPad, true, 64, 128, 4, {{0, 24}, {12, 52}, {20, 44}, {25, 0}}, 2, 0, 0, 0},
    {"bell", SynthBell, false, 64, 144, 0, {}, -1, 0, 0, 0},
    {"pluck", SynthPluck, true, 64, 112, 4, {{0, 64}, {3, 40}, {8, 12}, {12, 0}}, -1, 0, 0, 0},
    {"kick", SynthKick, false, 64, 128, 0, {}, -1, 0, 0, 0},
    {"snare", SynthSnare, false, 64, 120, 0, {}, -1, 0, 0, 0},
    {"hat", SynthHat, false, 64, 150, 0, {}, -1, 0, 0, 0},
    {"open hat", SynthOpenHat, false, 64, 150, 0, {}, -1, 0, 0, 0},
    {"crash", SynthCrash, false, 64, 112, 0, {}, -1, 0, 0, 0},
};
static_assert(sizeof(instrumentdefs) / sizeof(instrumentdefs[0]) == INSTRUMENTCOUNT,
              "one definition per instrument");

XmInstrument MakeInstrument(InstrumentId id)
{
    const InstrumentDef &d = instrumentdefs[id];
    XmInstrument ins;
    ins.name = d.name;
    Wave w = d.synth();
    if (!d.looped) FadeEnds(w);
    ins.sample.data = ToPcm(w);
    ins.sample.looplength = d.looped ? static_cast<int>(w.size()) : 0;
    ins.sample.volume = d.volume;
    ins.sample.panning = d.panning;
    ins.sample.relnote = RELNOTE;
    ins.sample.finetune = FINETUNE;
    ins.envelope.count = d.points;
    for (int i = 0; i < d.points; i++) {
        ins.envelope.tick[i] = static_cast<uint16_t>(d.envelope[i].tick);
        ins.envelope.volume[i] = static_cast<uint16_t>(d.envelope[i].volume);
    }
    ins.envelope.sustain = d.sustain;
    ins.vibdepth = d.vibdepth;
    ins.vibrate = d.vibrate;
    ins.vibsweep = d.vibsweep;
    return ins;
}
