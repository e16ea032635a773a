// The Windows game's sound under Wine, recorded in real time: what is heard, in order and when.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/heard.h"
#include "tests/support/headless.h"
#include "tests/support/pulse.h"
#include "tests/windows/wine_support.h"

namespace
{

// Bounds on the moment the video clock read 0:00, narrowed by every screenshot whose clock can
// be read, so that moments of the run can be told in video time.
class VideoClock
{
  public:
    explicit VideoClock(BITMAP *bg) : bg(bg) {}

    // Screenshots until one satisfies `wanted`, reading the clock in each.
    Picture WaitFor(const std::string &display, double seconds,
                    const std::function<bool(BITMAP *)> &wanted)
    {
        double before = Now();
        return Own(WaitForPicture(display, seconds, [&](BITMAP *shot) {
            // The shot was taken since the last one was looked at.
            const double after = Now();
            lastreading = ClockReading(shot, bg);
            if (lastreading >= 0 && lastreading < 130) {
                zerolo = std::max(zerolo, before - lastreading - 1);
                zerohi = std::min(zerohi, after - lastreading);
            }
            before = after;
            return wanted(shot);
        }));
    }
    // The video time at wall time `wall`, by what all the screenshots so far have told.
    double VideoTime(double wall) const { return wall - (zerolo + zerohi) / 2; }
    double Uncertainty() const { return (zerohi - zerolo) / 2; }
    int lastreading = -1;

  private:
    BITMAP *bg;
    double zerolo = -1e9, zerohi = 1e9; // wall times
};

// Moments of the run in video time, as the screenshots saw them.
struct Moments {
    double spacedown = 0; // Space went down at the title card
    double playseen = 0;  // the play picture was first seen
    double unsure = 0;    // seconds either way that the screenshots left the clock's start
};

// The intro music and the first clip start with the clock. Play begins at a logic tick between
// Space going down (taken from 0:10 on) and the play picture being seen; its music starts then,
// and the first cue's clip when the clock next turns a second.
constexpr double EARLIESTPLAY = 10;
constexpr double INTROAT = 8.2;     // seconds into the intro music: after the first clip has ended
constexpr double PLAYMUSICAT = 5;   // seconds into the play music: after the cue's clip has ended
constexpr double SLACK = 0.3;       // seconds a sound may lie off its moment (latency, the clock)
constexpr double ALIKE = 0.5;       // likeness of a found sound
constexpr double LATER = 1.0;       // seconds into the first clip where it is looked for
constexpr int GAPSAMPLES = 4;       // samples of exact silence in a row that make a gap
constexpr double RESYNC = 1.0;      // seconds of latency Wine may shed after start-up
constexpr double PITCHSPAN = 3.0;   // seconds of the clip between the two stretches timed
constexpr double PITCHSLACK = 0.1;  // seconds either way they are looked for
constexpr double PITCHTRUE = 0.001; // the most a clip's pace may differ from its own rate

// Gaps in the recording between `from` and `to` seconds: when Wine's sound thread falls behind,
// as it does on a busy machine, the sink plays silence for a while, and what the game mixed then
// is heard that much later or not at all. A sound after gaps may lie off its moment by as long
// as they lasted together, returned in seconds; `count` tells how many there were. Exact
// silence for GAPSAMPLES in a row never occurs in the game's mix, where music always plays.
double GapSeconds(const std::vector<float> &mix, double from, double to, int *count = nullptr)
{
    size_t run = 0, gapsamples = 0;
    int gaps = 0;
    const size_t a = size_t(std::max(0.0, from) * HEARDRATE);
    const size_t b = std::min(mix.size(), size_t(std::max(0.0, to) * HEARDRATE));
    for (size_t i = a; i < b; i++) {
        run = mix[i] == 0 ? run + 1 : 0;
        gaps += run == GAPSAMPLES;
        gapsamples += run == GAPSAMPLES ? GAPSAMPLES : run > GAPSAMPLES;
    }
    if (count) *count = gaps;
    return double(gapsamples) / HEARDRATE;
}

// Where `clip` began in `mix`, within `slack` of `at`, found by a stretch of it `from` seconds
// after its start.
Match Begun(const std::vector<float> &mix, const std::vector<float> &clip, double at, double slack,
            double from = LATER)
{
    const std::vector<float> opening = Opening(clip, from + 1.5);
    const std::vector<float> part(opening.begin() + size_t(from * HEARDRATE), opening.end());
    Match m = Find(mix, part, at + from - slack, at + from + slack);
    m.at -= from;
    return m;
}

// How fast `clip`, begun at `at` in `mix`, plays against its own rate: by where two stretches
// PITCHSPAN seconds apart in it were heard, in the part of the clip that the fewest gaps
// crossed. A gap between them moves the later one by up to its length: *between gets how long
// the gaps there lasted, 0 in a clean run.
double Pace(const std::vector<float> &mix, const std::vector<float> &clip, double at,
            double *between)
{
    const double length = double(clip.size()) / HEARDRATE;
    double from = LATER;
    *between = 1e9;
    for (double f = LATER; f + PITCHSPAN + 1.5 <= length; f += 0.25) {
        const double gaps = GapSeconds(mix, at + f, at + f + PITCHSPAN + 1.5);
        if (gaps < *between) *between = gaps, from = f;
    }
    const Match early = Begun(mix, clip, at, PITCHSLACK, from);
    const Match late = Begun(mix, clip, at, PITCHSLACK + *between, from + PITCHSPAN);
    EXPECT_GT(early.likeness, ALIKE);
    EXPECT_GT(late.likeness, ALIKE);
    return PITCHSPAN / (PITCHSPAN + late.at - early.at);
}

// What the recording `wav` holds, looked for with the game's own sounds in `sound`; the moments
// the screenshots saw are printed beside.
void CheckRecording(const std::string &wav, const std::string &sound, const Moments &m)
{
    const std::vector<float> recorded = ReadMono(wav);
    ASSERT_FALSE(recorded.empty()) << "nothing recorded";
    const auto loud = [](float v) { return std::fabs(v) > 1e-4f; };
    const auto first = std::find_if(recorded.begin(), recorded.end(), loud);
    ASSERT_NE(first, recorded.end()) << "only silence recorded";
    // Times below count from the first sound, which came when the clock read 0:00.
    const std::vector<float> mix(first, recorded.end());
    const double start = double(first - recorded.begin()) / HEARDRATE;
    const double length = double(mix.size()) / HEARDRATE;
    // How far a sound heard by `t` may lie off its moment.
    const auto slack = [&mix](double t) { return SLACK + GapSeconds(mix, 0, t); };

    // The first clip from its second second on: its start comes while the game is busiest
    // starting up. Then its pace, against its own rate.
    const std::vector<float> speech1 = ReadMono(sound + "speech1.ogg");
    const Match words = Begun(mix, speech1, 0, slack(LATER + 1.5));
    EXPECT_GT(words.likeness, ALIKE) << "the narrator's first clip is not heard at the start";
    double between = 0;
    const double pace = Pace(mix, speech1, words.at, &between);
    EXPECT_NEAR(pace, 1.0, PITCHTRUE + between / PITCHSPAN)
        << "the first clip plays off its own pitch (gaps of " << between << " s between)";
    const double introslack = slack(INTROAT + 1.5);
    const Match intro = Find(mix, RenderModule(sound + "intro.xm", INTROAT, 1.5),
                             INTROAT - introslack, INTROAT + introslack);
    EXPECT_GT(intro.likeness, ALIKE) << "the intro music is not heard after the first clip";

    // The play music at a moment after the cue's clip, where the narrator does not cover it,
    // tells when play began: not before 0:10. Times from the first sound are the clock's up to
    // the output's latency, which Wine's sound path may shed again after start-up on a busy
    // machine by up to RESYNC. (The screenshots cannot tell more: under Wine on a busy machine
    // they show the clock a second and more late.)
    const Match music = Search(mix, RenderModule(sound + "music.xm", PLAYMUSICAT, 1.5),
                               EARLIESTPLAY - RESYNC + PLAYMUSICAT, length);
    EXPECT_GT(music.likeness, ALIKE) << "the play music is not heard after 0:10";
    const double play = music.at - PLAYMUSICAT;
    // The cue comes when the clock next turns a second.
    const Match cue = Find(mix, Opening(ReadMono(sound + "speech2.ogg"), 1.5), play,
                           play + 1 + SLACK + GapSeconds(mix, play, play + 2.5));
    EXPECT_GT(cue.likeness, ALIKE) << "the cue's clip is not heard within a second of play";
    int gaps = 0;
    const double gapseconds = GapSeconds(mix, 0, cue.at + 1.5, &gaps);
    std::printf("recorded %.2f s from %.2f, with %d gaps of %.3f s together up to the cue; first "
                "clip at %+.3f "
                "(%.2f, its pace %.5f), intro music %+.3f (%.2f), play began at %.3f "
                "(%.2f; Space and play seen at %.2f and %.2f, +-%.2f), cue %.3f (%.2f), %+.3f from "
                "the clock's second\n",
                length, start, gaps, gapseconds, words.at, words.likeness, pace, intro.at - INTROAT,
                intro.likeness, play, music.likeness, m.spacedown, m.playseen, m.unsure, cue.at,
                cue.likeness, cue.at - std::round(cue.at));
}

} // namespace

// The intro music and the narrator's first clip from start-up; after Space the play music, and
// when the clock next turns a second the first cue's clip.
TEST(WineSound, TheIntroAndTheFirstClipAreHeardAtStartAndTheCueAfterPlayBegan)
{
    StartAllegroOnly();
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    WineFolder run;
    ASSERT_TRUE(run.ok());
    Picture bg = Own(load_bitmap((run.folder() + "/bmp/bgimg2.bmp").c_str(), nullptr));
    ASSERT_TRUE(bg);
    const std::string wav = run.root() + "/out.wav";
    PulseRecording rec(run.sound(), wav);
    ASSERT_TRUE(rec.ok()) << "parec did not start recording";
    Game *game = run.Start(x.name());
    ASSERT_TRUE(run.Focus(x.name(), 30)) << "no game window to focus\n" << game->Output();
    VideoClock clock(bg.get());
    Moments moments;

    Picture title = clock.WaitFor(x.name(), 45, TitleCard);
    ASSERT_TRUE(title) << "no title card\n" << game->Output();
    const double spacedown = Now();
    Xdo(x.name(), "keydown space");
    Picture play = clock.WaitFor(x.name(), 15, Playing);
    const double playseen = Now();
    Xdo(x.name(), "keyup space");
    ASSERT_TRUE(play) << "Space did not start the game";
    // The cue's clip starts within a second of play; the play music is looked for after it.
    // What is heard then reaches the sink an output latency later.
    const int until = int(std::ceil(clock.VideoTime(playseen) + PLAYMUSICAT)) + 3;
    Picture later =
        clock.WaitFor(x.name(), 30, [&](BITMAP *) { return clock.lastreading >= until; });
    ASSERT_TRUE(later) << "the clock did not reach " << until << " s";
    Xdo(x.name(), "key Escape");
    ASSERT_EQ(game->WaitExit(10), 0) << game->Output();
    ASSERT_TRUE(rec.Stop()) << "the recording was not finished";
    // Told in video time by every screenshot taken.
    moments.spacedown = clock.VideoTime(spacedown);
    moments.playseen = clock.VideoTime(playseen);
    moments.unsure = clock.Uncertainty();

    CheckRecording(wav, run.folder() + "/sound/", moments);
    // A failed run leaves its recording beside the game, for a listen.
    std::error_code kept;
    if (HasFailure())
        std::filesystem::copy_file(wav, "wine_sound.wav",
                                   std::filesystem::copy_options::overwrite_existing, kept);
}
