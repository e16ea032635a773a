// Finding known sounds in a recording of the game's mixed output: clips, effects and music.
#include "tests/e2e/heard.h"

#include <libopenmpt/libopenmpt.hpp>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

namespace
{

// Every `group` samples averaged into one: a low-pass and a cut in rate together.
std::vector<float> Averaged(const std::vector<float> &s, int group)
{
    std::vector<float> out(s.size() / group);
    for (size_t i = 0; i < out.size(); i++) {
        float sum = 0;
        for (int k = 0; k < group; k++)
            sum += s[i * group + k];
        out[i] = sum / group;
    }
    return out;
}

// One channel at its own rate brought to HEARDRATE: other rates than the output's are first
// brought to it the way a mixer does, by linear interpolation; the output's rate is a whole
// multiple of HEARDRATE, taken down by averaging.
std::vector<float> AtAnalysisRate(std::vector<float> mono, int samplerate)
{
    const int outrate = 44100;
    if (samplerate != outrate) {
        const double step = double(samplerate) / outrate;
        std::vector<float> up(size_t(mono.size() / step));
        for (size_t i = 0; i < up.size(); i++) {
            const double p = i * step;
            const size_t k = size_t(p);
            const float next = k + 1 < mono.size() ? mono[k + 1] : mono[k];
            up[i] = float(mono[k] + (next - mono[k]) * (p - k));
        }
        mono.swap(up);
    }
    return Averaged(mono, outrate / HEARDRATE);
}

} // namespace

namespace
{

// A sound file as one channel at its own rate, which goes to `rate`; empty if it cannot be read.
std::vector<float> ReadMonoAsIs(const std::string &path, int &rate)
{
    SF_INFO info{};
    SNDFILE *f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return {};
    std::vector<float> frames(info.frames * info.channels);
    const sf_count_t got = sf_readf_float(f, frames.data(), info.frames);
    sf_close(f);
    std::vector<float> mono(got);
    for (sf_count_t i = 0; i < got; i++) {
        float sum = 0;
        for (int c = 0; c < info.channels; c++)
            sum += frames[i * info.channels + c];
        mono[i] = sum / info.channels;
    }
    rate = info.samplerate;
    return mono;
}

} // namespace

std::vector<float> ReadMono(const std::string &path)
{
    int rate = 0;
    std::vector<float> mono = ReadMonoAsIs(path, rate);
    return mono.empty() ? mono : AtAnalysisRate(std::move(mono), rate);
}

std::vector<float> RenderModule(const std::string &path, double from, double seconds)
{
    std::ifstream in(path, std::ios::binary);
    openmpt::module mod(in);
    mod.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, 2);
    const int modrate = 44100;
    std::vector<float> left(size_t((from + seconds) * modrate)), right(left.size());
    left.resize(mod.read(modrate, left.size(), left.data(), right.data()));
    std::vector<float> mono(left.size() - std::min(left.size(), size_t(from * modrate)));
    for (size_t i = 0; i < mono.size(); i++) {
        const size_t k = left.size() - mono.size() + i;
        mono[i] = (left[k] + right[k]) / 2;
    }
    return AtAnalysisRate(std::move(mono), modrate);
}

double Rms(const std::vector<float> &s, double from, double to)
{
    const size_t a = size_t(std::max(0.0, from * HEARDRATE)),
                 b = std::min(s.size(), size_t(to * HEARDRATE));
    double e = 0;
    for (size_t i = a; i < b; i++)
        e += double(s[i]) * s[i];
    return b > a ? std::sqrt(e / (b - a)) : 0;
}

namespace
{

// Find for sounds at any rate: `from` and `to` in seconds.
Match FindAtRate(const std::vector<float> &mix, const std::vector<float> &sound, double from,
                 double to, int rate)
{
    Match best;
    double soundenergy = 0;
    for (float v : sound)
        soundenergy += double(v) * v;
    const size_t n = sound.size();
    const size_t first = size_t(std::max(0.0, from * rate));
    const size_t last = std::min(size_t(to * rate), mix.size() > n ? mix.size() - n : 0);
    if (n == 0 || soundenergy == 0) return best;
    double energy = 0; // of the stretch of the recording under the sound, kept as it slides
    for (size_t i = 0; i < n && first + i < mix.size(); i++)
        energy += double(mix[first + i]) * mix[first + i];
    for (size_t lag = first; lag <= last; lag++) {
        double dot = 0;
        for (size_t i = 0; i < n; i++)
            dot += double(mix[lag + i]) * sound[i];
        const double likeness = energy > 0 ? dot / std::sqrt(energy * soundenergy) : 0;
        if (likeness > best.likeness) best = {double(lag) / rate, likeness, dot / soundenergy};
        if (lag + n < mix.size())
            energy += double(mix[lag + n]) * mix[lag + n] - double(mix[lag]) * mix[lag];
    }
    return best;
}

constexpr int SEARCHSTEP = 8; // samples of the recording to one of the coarse search
std::vector<float> Coarse(const std::vector<float> &s)
{
    return Averaged(s, SEARCHSTEP);
}

} // namespace

Match Find(const std::vector<float> &mix, const std::vector<float> &sound, double from, double to)
{
    return FindAtRate(mix, sound, from, to, HEARDRATE);
}

Match Search(const std::vector<float> &mix, const std::vector<float> &sound, double from, double to)
{
    const Match rough = FindAtRate(Coarse(mix), Coarse(sound), from, to, HEARDRATE / SEARCHSTEP);
    if (rough.at < 0) return rough;
    const double margin = 1.0;
    return Find(mix, sound, std::max(from, rough.at - margin), std::min(to, rough.at + margin));
}

std::vector<float> Opening(std::vector<float> s, double seconds)
{
    const auto loud =
        std::find_if(s.begin(), s.end(), [](float v) { return std::fabs(v) > 1e-3f; });
    s.erase(s.begin(), loud);
    s.resize(std::min(s.size(), size_t(seconds * HEARDRATE)));
    return s;
}

namespace
{

// Pieces found alike score 0.25 to 0.7 in Wine's recordings; a clip's pieces may lie some
// tenths of a second from its start as found.
constexpr double PIECE = 0.25;   // seconds
constexpr int PIECES = 8;        // the first PIECES * PIECE seconds of the sound
constexpr int PIECESNEEDED = 5;  // found alike (and for a clip, in place)
constexpr double ALIKE = 0.25;   // likeness of a found piece
constexpr double INPLACE = 0.75; // seconds a clip's piece may lie from the clip's start as found

} // namespace

std::vector<double> PieceStarts(const std::vector<float> &mix, const std::vector<float> &sound,
                                double from, double to)
{
    const size_t piece = size_t(PIECE * HEARDRATE);
    std::vector<double> starts;
    for (int k = 0; k < PIECES && (k + 1) * piece <= sound.size(); k++) {
        const std::vector<float> part(sound.begin() + k * piece, sound.begin() + (k + 1) * piece);
        const Match m = Search(mix, part, from, to);
        if (m.likeness > ALIKE) starts.push_back(m.at - k * PIECE);
    }
    return starts;
}

double ClipAt(const std::vector<float> &mix, const std::vector<float> &clip, double from, double to)
{
    std::vector<double> starts = PieceStarts(mix, clip, from, to);
    if (starts.empty()) return UNHEARD;
    std::sort(starts.begin(), starts.end());
    const double median = starts[starts.size() / 2];
    const auto inplace = std::count_if(starts.begin(), starts.end(), [median](double t) {
        return std::fabs(t - median) <= INPLACE;
    });
    return inplace >= PIECESNEEDED ? median : UNHEARD;
}

bool MusicHeard(const std::vector<float> &mix, const std::vector<float> &music, double from,
                double to)
{
    return int(PieceStarts(mix, music, from, to).size()) >= PIECESNEEDED;
}
