// Checks of the narrator's 32 clips in sound/ and of the lines they are spoken from.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "base/layout.h"
#include "scene/narration.h"
#include "tests/support/files.h"

namespace
{

constexpr double QUIET = 0.01;   // -40 dBFS: below this a sample counts as silence
constexpr double AUDIBLE = 0.03; // -30 dBFS RMS: a spoken line sits far above it
constexpr double FULL = 0.99;    // a sample this loud means the clip was clipped flat
constexpr double ONSET = 0.2;    // seconds: a cue must start speaking at once, not after a pause

// One clip, in the game's clip order, and the most time its role leaves it: the gap to the next
// cue for the cues, what is left of the video for the closing lines, a quick word for the crash
// and back-in lines, which the player's next move may cut off. The spare clips are kept short.
struct Clip {
    const char *name;
    double maxseconds;
};

const Clip clips[NARRATIONCOUNT] = {
    {"speech1", 9},  {"speech2", 6},   {"speech3", 4},   {"speech4", 6},   {"speech5", 4},
    {"speech6", 4},  {"speech7", 8},   {"speech8", 4},   {"speech9", 6},   {"speech10", 7},
    {"speech11", 6}, {"speech12", 7},  {"speech13", 10}, {"speech14", 7},  {"speech15", 7},
    {"speech16", 7}, {"speech17", 10}, {"speech18", 4},  {"speech19", 16}, {"speech20", 7},
    {"speech21", 6}, {"speech22", 8},  {"die1", 4},      {"die2", 4},      {"die3", 4},
    {"die4", 4},     {"die5", 4},      {"backin1", 3},   {"backin2", 3},   {"backin3", 3},
    {"backin4", 3},  {"backin5", 3},
};

struct Decoded {
    SF_INFO info{};
    std::vector<float> mono;
    double Seconds() const { return double(mono.size()) / info.samplerate; }
};

// Decodes a clip to mono; fails the test when libsndfile cannot open it.
Decoded Decode(const std::string &path)
{
    Decoded d;
    SNDFILE *f = sf_open(path.c_str(), SFM_READ, &d.info);
    EXPECT_NE(f, nullptr) << path << ": " << sf_strerror(nullptr);
    if (!f) return d;
    std::vector<float> frames(size_t(d.info.frames) * d.info.channels);
    sf_count_t got = sf_readf_float(f, frames.data(), d.info.frames);
    sf_close(f);
    d.mono.resize(size_t(got));
    for (sf_count_t i = 0; i < got; i++) {
        float sum = 0;
        for (int c = 0; c < d.info.channels; c++)
            sum += frames[size_t(i) * d.info.channels + c];
        d.mono[size_t(i)] = sum / d.info.channels;
    }
    return d;
}

std::string PathOf(const Clip &c)
{
    return std::string("sound/") + c.name + ".ogg";
}

// Names the clip in test listings instead of dumping its bytes.
void PrintTo(const Clip &c, std::ostream *os)
{
    *os << c.name;
}

class NarrationClip : public testing::TestWithParam<Clip>
{
};

TEST_P(NarrationClip, IsAnAudibleVorbisLineThatFitsItsTime)
{
    const Clip &c = GetParam();
    Decoded d = Decode(PathOf(c));
    ASSERT_FALSE(d.mono.empty());
    EXPECT_EQ(d.info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_OGG);
    EXPECT_EQ(d.info.format & SF_FORMAT_SUBMASK, SF_FORMAT_VORBIS);

    // Even "And again." takes more than half a second to say; less means a broken render.
    EXPECT_GT(d.Seconds(), 0.5);
    EXPECT_LE(d.Seconds(), c.maxseconds);

    double energy = 0, peak = 0;
    size_t clipped = 0, onset = d.mono.size();
    for (size_t i = 0; i < d.mono.size(); i++) {
        double a = std::fabs(d.mono[i]);
        energy += a * a;
        peak = std::max(peak, a);
        clipped += a >= FULL;
        if (a > QUIET && onset == d.mono.size()) onset = i;
    }
    double rms = std::sqrt(energy / d.mono.size());
    EXPECT_GT(rms, AUDIBLE) << "RMS " << 20 * std::log10(rms) << " dBFS";
    EXPECT_EQ(clipped, 0u) << "peak " << peak;
    EXPECT_LT(double(onset) / d.info.samplerate, ONSET);
}

INSTANTIATE_TEST_SUITE_P(Sound, NarrationClip, testing::ValuesIn(clips),
                         [](const testing::TestParamInfo<Clip> &info) {
                             return std::string(info.param.name);
                         });

// Every played cue must be over before the next row of the game's own cue table falls due, so a
// change to either the table or a line that makes them overlap shows up here.
TEST(Narration, CueClipsEndBeforeTheNextCueFallsDue)
{
    // The last row is the sentinel, and the row before it is followed only by the closing lines.
    for (int row = 0; row + 2 < CUECOUNT; row++) {
        const Clip &c = clips[soundcues[row][1]];
        int gap = soundcues[row + 1][0] - soundcues[row][0];
        EXPECT_LE(Decode(PathOf(c)).Seconds(), gap) << c.name << " at cue row " << row;
    }
}

// The lines source is one line per clip, NAME<TAB>TEXT, in the game's clip order.
TEST(Narration, LinesSourceHoldsOneLinePerClipInOrder)
{
    std::ifstream in(QZ_SOURCEDIR "/tools/narration/lines.txt");
    ASSERT_TRUE(in) << "cannot open tools/narration/lines.txt";
    std::vector<std::string> rows;
    for (std::string row; std::getline(in, row);)
        rows.push_back(row);
    ASSERT_EQ(rows.size(), size_t(NARRATIONCOUNT));
    for (int i = 0; i < NARRATIONCOUNT; i++) {
        size_t tab = rows[i].find('\t');
        ASSERT_NE(tab, std::string::npos) << "line " << i + 1 << " has no tab";
        EXPECT_EQ(rows[i].substr(0, tab), clips[i].name) << "line " << i + 1;
        std::string text = rows[i].substr(tab + 1);
        EXPECT_NE(text.find_first_not_of(" \t\r"), std::string::npos)
            << clips[i].name << " has no text";
    }
}

// Speaking a line again gives byte for byte the clip the build made: the voice, the shaping and
// the encoder's stream serial are all fixed. (speech2 is the build's second clip, serial 7002.)
TEST(Narration, SpeakingALineAgainGivesTheSameBytes)
{
    const std::string out = testing::TempDir() + "qz_speech2_again.ogg";
    const std::string cmd = std::string("bash " QZ_SOURCEDIR "/tools/narration/render.sh clip ") +
                            QZ_RUNDIR "/tools/narration/text/speech2.txt " + out + " 7002";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::string made = ReadBytes("sound/speech2.ogg");
    EXPECT_FALSE(made.empty());
    EXPECT_EQ(ReadBytes(out), made);
    std::remove(out.c_str());
}

} // namespace
