// Checks of the generated sound effects and music tracks in the run folder's sound/.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

constexpr int RATE = 44100;     // the sound layer renders music at this rate, in stereo
constexpr double QUIET = 0.01;  // -40 dBFS: an RMS below this counts as silence
constexpr double LASTROW = 0.2; // seconds: songs let their last notes go within their last row
// The game keeps every rendered track in memory and renders all three at start-up.
constexpr double MUSICBUDGET = 80.0; // seconds of music in all, about 14 MB rendered

// One sound effect and the length it should have.
struct EffectCase {
    const char *path;
    double minseconds, maxseconds;
};

const EffectCase effectcases[] = {
    {"sound/explode.wav", 0.7, 1.5},
    {"sound/shot.wav", 0.2, 0.6},
    {"sound/send.wav", 0.15, 0.5},
    {"sound/receive.wav", 0.25, 0.6},
};

// One music track: its channels and the length its loop should have.
struct TrackCase {
    const char *path;
    int channels;
    double minseconds, maxseconds;
};

const TrackCase trackcases[] = {
    {"sound/intro.xm", 6, 16.0, 24.0},
    {"sound/music.xm", 8, 30.0, 48.0},
    {"sound/dead.xm", 6, 12.0, 20.0},
};

// Names for the test listing.
static void PrintTo(const EffectCase &c, std::ostream *os)
{
    *os << c.path;
}
static void PrintTo(const TrackCase &c, std::ostream *os)
{
    *os << c.path;
}

// Paths in the tables are relative to the run folder, where the game finds them too.
static std::string InRunDir(const std::string &path)
{
    return std::string(QZ_RUNDIR) + "/" + path;
}

static std::vector<char> ReadBytes(const std::string &path)
{
    std::ifstream f(InRunDir(path), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(f), {});
}

// RMS of interleaved frames [first, last) of a buffer with `channels` channels.
static double Rms(const std::vector<float> &s, int channels, size_t first, size_t last)
{
    double sum = 0;
    for (size_t i = first * channels; i < last * channels; i++)
        sum += s[i] * s[i];
    return std::sqrt(sum / ((last - first) * channels));
}

static double Peak(const std::vector<float> &s)
{
    double peak = 0;
    for (float x : s)
        peak = std::max(peak, static_cast<double>(std::fabs(x)));
    return peak;
}

// ---- Sound effects

class EffectTest : public testing::TestWithParam<EffectCase>
{
  protected:
    // The whole file as floats, full scale +-1.
    std::vector<float> Load(SF_INFO *info)
    {
        *info = {};
        SNDFILE *f = sf_open(InRunDir(GetParam().path).c_str(), SFM_READ, info);
        EXPECT_NE(f, nullptr) << GetParam().path << ": " << sf_strerror(nullptr);
        if (!f) return {};
        std::vector<float> s(info->frames * info->channels);
        EXPECT_EQ(sf_readf_float(f, s.data(), info->frames), info->frames);
        sf_close(f);
        return s;
    }
};

TEST_P(EffectTest, IsAMonoPcmWavOfItsLength)
{
    SF_INFO info;
    Load(&info);
    EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);
    EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
    EXPECT_EQ(info.channels, 1);
    EXPECT_TRUE(info.samplerate == 44100 || info.samplerate == 22050) << info.samplerate;
    double seconds = static_cast<double>(info.frames) / std::max(info.samplerate, 1);
    EXPECT_GE(seconds, GetParam().minseconds);
    EXPECT_LE(seconds, GetParam().maxseconds);
}

TEST_P(EffectTest, IsLoudWithoutClippingAndFadesAtBothEnds)
{
    SF_INFO info;
    std::vector<float> s = Load(&info);
    ASSERT_GT(s.size(), 100u);
    // Near -1 dBFS: as loud as the effects bank wants, and never at full scale.
    EXPECT_GT(Peak(s), 0.8);
    EXPECT_LT(Peak(s), 0.95);
    EXPECT_GT(Rms(s, 1, 0, s.size()), 5 * QUIET);
    // A sound that starts or stops away from zero clicks.
    EXPECT_LT(std::fabs(s.front()), 0.01);
    EXPECT_LT(std::fabs(s.back()), 0.01);
}

// Test names from file names: "sound/shot.wav" runs as shot_wav.
template <typename Case> static std::string FileName(const testing::TestParamInfo<Case> &info)
{
    std::string name = fs::path(info.param.path).filename().string();
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectTest, testing::ValuesIn(effectcases), FileName<EffectCase>);

// ---- Music tracks

class TrackTest : public testing::TestWithParam<TrackCase>
{
  protected:
    // Renders the track as the sound layer does, stopping at the song's end: once through
    // for repeats 0, twice for 1. Loader messages go to `log`.
    std::vector<float> Render(int repeats, std::string *log = nullptr)
    {
        std::vector<char> bytes = ReadBytes(GetParam().path);
        std::ostringstream messages;
        openmpt::module m(bytes, messages);
        m.set_repeat_count(repeats);
        m.ctl_set_text("play.at_end", "stop");
        std::vector<float> out, chunk(2 * 4096);
        while (size_t n = m.read_interleaved_stereo(RATE, 4096, chunk.data()))
            out.insert(out.end(), chunk.begin(), chunk.begin() + 2 * n);
        if (log) *log = messages.str();
        return out;
    }
};

TEST_P(TrackTest, HeaderIsAnXm0104WithLinearFrequenciesRestartingAtZero)
{
    std::vector<char> b = ReadBytes(GetParam().path);
    ASSERT_GE(b.size(), 336u) << GetParam().path;
    auto word = [&b](size_t at) { return (b[at] & 0xff) | (b[at + 1] & 0xff) << 8; };
    EXPECT_EQ(std::string(b.begin(), b.begin() + 17), "Extended Module: ");
    EXPECT_EQ(word(58), 0x0104);
    EXPECT_EQ(word(66), 0) << "restart position";
    EXPECT_EQ(word(68), GetParam().channels);
    EXPECT_EQ(word(74) & 1, 1) << "linear frequency table";
}

TEST_P(TrackTest, LoadsWithoutComplaintWithItsChannels)
{
    std::vector<char> bytes = ReadBytes(GetParam().path);
    std::ostringstream log;
    openmpt::module m(bytes, log);
    EXPECT_EQ(m.get_metadata("type"), "xm");
    EXPECT_EQ(m.get_num_channels(), GetParam().channels);
    EXPECT_EQ(m.get_num_subsongs(), 1);
    // The loader reports anything in the file that it had to guess at or repair.
    EXPECT_EQ(log.str(), "");
}

TEST_P(TrackTest, RendersToItsLengthAudibleThroughoutWithoutClipping)
{
    std::vector<float> s = Render(0);
    size_t frames = s.size() / 2;
    double seconds = static_cast<double>(frames) / RATE;
    EXPECT_GE(seconds, GetParam().minseconds);
    EXPECT_LE(seconds, GetParam().maxseconds);
    openmpt::module m(ReadBytes(GetParam().path));
    EXPECT_NEAR(seconds, m.get_duration_seconds(), 0.05);
    // Every quarter second carries music; nothing falls silent inside the song.
    const size_t window = RATE / 4;
    for (size_t f = 0; f + window <= frames; f += window / 2)
        ASSERT_GT(Rms(s, 2, f, f + window), QUIET)
            << "near silence at " << f / double(RATE) << " s";
    // Rendered to 16 bits, a sample beyond full scale would clip.
    EXPECT_LT(Peak(s), 1.0);
}

// The game renders a track once and loops the buffer. That only sounds right if nothing of the
// song spills over its end (the tracker's own second pass is then the same as the first), if
// the end joins the start without a step, and if the music does not die down or pause there.
TEST_P(TrackTest, LoopsSeamlessly)
{
    std::vector<float> once = Render(0), twice = Render(1);
    const size_t n = once.size() / 2;
    ASSERT_GT(n, static_cast<size_t>(RATE));
    ASSERT_EQ(twice.size(), 2 * once.size());

    double spill = 0;
    for (size_t i = 0; i < once.size(); i++)
        spill = std::max(spill, static_cast<double>(std::fabs(twice[once.size() + i] - once[i])));
    EXPECT_LT(spill, 1e-4) << "the second pass differs from the first";

    for (int c = 0; c < 2; c++)
        EXPECT_LT(std::fabs(once[2 * (n - 1) + c] - once[c]), 0.01) << "a step at the seam";

    const size_t quarter = RATE / 4, lastrow = static_cast<size_t>(LASTROW * RATE);
    double before = Rms(once, 2, n - lastrow - quarter, n - lastrow);
    double after = Rms(once, 2, 0, quarter);
    EXPECT_GT(before, after / 2) << "the music dies down before the loop";
    EXPECT_LT(before, after * 2) << "the loop starts much quieter than it ended";

    // Across the seam, as the game plays it, no 50 ms falls silent.
    const size_t window = RATE / 20;
    for (size_t f = n - RATE / 2; f < n + RATE / 2; f += window / 5)
        ASSERT_GT(Rms(twice, 2, f, f + window), QUIET)
            << "a gap " << (double(f) - n) / RATE << " s from the seam";
}

INSTANTIATE_TEST_SUITE_P(Music, TrackTest, testing::ValuesIn(trackcases), FileName<TrackCase>);

TEST(MusicBank, FitsTheMemoryAndStartUpBudget)
{
    double total = 0;
    for (const TrackCase &t : trackcases) {
        openmpt::module m(ReadBytes(t.path));
        total += m.get_duration_seconds();
    }
    EXPECT_LE(total, MUSICBUDGET);
}

// ---- The generators

// Running the generators again into a fresh folder gives byte for byte the files the build made:
// nothing depends on time, memory layout or an unseeded random source.
TEST(SoundGenerators, WriteTheSameBytesEveryRun)
{
    fs::path dir = fs::temp_directory_path() / ("qz_sound_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string tools = std::string(QZ_RUNDIR) + "/tools/";
    for (const char *gen : {"sfx/sfxgen", "music/musicgen"})
        ASSERT_EQ(std::system((tools + gen + " " + dir.string()).c_str()), 0) << gen;
    for (const char *name : {"explode.wav", "shot.wav", "send.wav", "receive.wav", "intro.xm",
                             "music.xm", "dead.xm"}) {
        std::vector<char> made = ReadBytes("sound/" + std::string(name));
        EXPECT_FALSE(made.empty()) << name;
        std::ifstream again(dir / name, std::ios::binary);
        EXPECT_EQ(made, std::vector<char>(std::istreambuf_iterator<char>(again), {})) << name;
    }
    fs::remove_all(dir);
}
