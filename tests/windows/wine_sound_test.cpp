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
    double VideoTime() const { return Now() - (zerolo + zerohi) / 2; }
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
};

// The intro music and the first clip start with the clock. Play begins at a logic tick between
// Space going down (taken from 0:10 on) and the play picture being seen; its music starts then,
// and the first cue's clip when the clock next turns a second.
constexpr double EARLIESTPLAY = 10;
constexpr double INTROAT = 8.2; // seconds into the intro music: after the first clip has ended
constexpr double SLACK = 0.3;   // seconds a sound may lie off its moment (latency, the clock)
constexpr double ALIKE = 0.5;   // likeness of a found sound
constexpr double PIECE = 0.5;   // seconds in each piece of the play music followed for its pace

// A stretch of `mix` from `from` to `to` seconds with a gap in it: at least four samples of
// exact silence in a row, which a mix of music never holds; what the sink plays when the game's
// sound was late, heard as a click.
int Gaps(const std::vector<float> &mix, double from, double to)
{
    int gaps = 0, run = 0;
    const size_t b = std::min(mix.size(), size_t(to * HEARDRATE));
    for (size_t i = size_t(from * HEARDRATE); i < b; i++) {
        run = mix[i] == 0 ? run + 1 : 0;
        gaps += run == 4;
    }
    return gaps;
}

// What the recording `wav` holds, looked for with the game's own sounds in `sound`, against the
// moments the screenshots saw.
void CheckRecording(const std::string &wav, const std::string &sound, const Moments &m)
{
    const std::vector<float> mix = ReadMono(wav);
    ASSERT_FALSE(mix.empty()) << "nothing recorded";
    const auto loud = [](float v) { return std::fabs(v) > 1e-4f; };
    const double start =
        double(std::find_if(mix.begin(), mix.end(), loud) - mix.begin()) / HEARDRATE;
    const double length = double(mix.size()) / HEARDRATE;
    ASSERT_LT(start, length) << "only silence recorded";

    const Match words =
        Find(mix, Opening(ReadMono(sound + "speech1.ogg"), 1.5), start - SLACK, start + SLACK);
    EXPECT_GT(words.likeness, ALIKE) << "the narrator's first clip is not heard at the start";
    const Match intro = Find(mix, RenderModule(sound + "intro.xm", INTROAT, 1.5),
                             start + INTROAT - SLACK, start + INTROAT + SLACK);
    EXPECT_GT(intro.likeness, ALIKE) << "the intro music is not heard after the first clip";

    const double playfrom = std::max(EARLIESTPLAY, m.spacedown);
    const std::vector<float> music = Opening(RenderModule(sound + "music.xm", 0, 7), 6);
    const Match play =
        Find(mix, Opening(music, 1.5), start + playfrom - SLACK, start + m.playseen + SLACK);
    EXPECT_GT(play.likeness, ALIKE) << "the play music is not heard when play began";
    // The cue comes when the clock turns a second: a whole number of seconds after the start.
    const Match cue =
        Find(mix, Opening(ReadMono(sound + "speech2.ogg"), 1.5), play.at, play.at + 1 + SLACK);
    EXPECT_GT(cue.likeness, ALIKE) << "the cue's clip is not heard within a second of play";
    const double cueclock = std::round(cue.at - start);
    EXPECT_NEAR(cue.at - start, cueclock, SLACK) << "the cue's clip is not on the clock's second";

    // The play music's pace: where each piece of it lies against where the first one did, and
    // how far the last one has drifted over the stretch.
    double drift = 0, span = 0;
    const size_t piece = size_t(PIECE * HEARDRATE);
    for (size_t k = 1; (k + 1) * piece <= music.size(); k++) {
        const std::vector<float> part(music.begin() + k * piece, music.begin() + (k + 1) * piece);
        const double due = play.at + k * PIECE;
        if (due + PIECE + SLACK > length) break;
        const Match found = Find(mix, part, due - SLACK, due + SLACK);
        if (found.likeness < ALIKE) continue;
        drift = found.at - due;
        span = k * PIECE;
    }
    EXPECT_GT(span, 2.0) << "too little of the play music heard to follow its pace";
    EXPECT_LT(std::fabs(drift), 0.05 * span) << "the play music runs at the wrong pace";
    std::printf("recorded %.2f s, sound from %.2f: first clip %+.3f (%.2f), intro music %+.3f "
                "(%.2f), play music at %.3f of video (%.2f; play began %.2f-%.2f), cue %+.3f "
                "from %.0f s (%.2f); play music drifted %+.4f s over %.1f s (%.2f%%); gaps: "
                "%d before play, %d after\n",
                length, start, words.at - start, words.likeness, intro.at - start - INTROAT,
                intro.likeness, play.at - start, play.likeness, playfrom, m.playseen,
                cue.at - start - cueclock, cueclock, cue.likeness, drift, span,
                span > 0 ? 100 * drift / span : 0, Gaps(mix, start, play.at),
                Gaps(mix, play.at, play.at + span));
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
    VideoClock clock(bg.get());
    Moments moments;

    Picture title = clock.WaitFor(x.name(), 45, TitleCard);
    ASSERT_TRUE(title) << "no title card\n" << game->Output();
    moments.spacedown = clock.VideoTime();
    Xdo(x.name(), "keydown space");
    Picture play = clock.WaitFor(x.name(), 15, Playing);
    Xdo(x.name(), "keyup space");
    ASSERT_TRUE(play) << "Space did not start the game";
    moments.playseen = clock.VideoTime();
    EXPECT_LT(clock.Uncertainty(), 0.5) << "the clock was read too seldom";
    // The cue's clip starts within a second of play; five seconds of play hold it and enough of
    // the play music to follow its pace.
    const int until = int(std::ceil(moments.playseen)) + 5;
    Picture later =
        clock.WaitFor(x.name(), 30, [&](BITMAP *) { return clock.lastreading >= until; });
    ASSERT_TRUE(later) << "the clock did not reach " << until << " s";
    Xdo(x.name(), "key Escape");
    ASSERT_EQ(game->WaitExit(10), 0) << game->Output();
    ASSERT_TRUE(rec.Stop()) << "the recording was not finished";

    CheckRecording(wav, run.folder() + "/sound/", moments);
    // A failed run leaves its recording beside the game, for a listen.
    std::error_code kept;
    if (HasFailure())
        std::filesystem::copy_file(wav, "wine_sound.wav",
                                   std::filesystem::copy_options::overwrite_existing, kept);
}
