// The narrator's script over whole runs: cues from the start of play, the gag, the endings.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "audio/sndlayer_record.h"
#include "minigame/game.h"
#include "minigame/pattern.h"
#include "scene/endseq.h"
#include "scene/narration.h"
#include "scene/playerbar.h"
#include "scene/tickframe.h"
#include "tests/scene/scene_support.h"

namespace
{

struct Line {
    int second; // clock second in which the clip started
    int clip;
    bool operator==(const Line &o) const { return second == o.second && clip == o.clip; }
};
std::ostream &operator<<(std::ostream &os, const Line &l)
{
    return os << l.second / 60 << ":" << (l.second % 60 < 10 ? "0" : "") << l.second % 60
              << " clip " << l.clip;
}

std::vector<Line> heard; // narration started during the run, in order
size_t logseen = 0;      // sound calls already looked at
bool safe = true;        // keep obstacles away from the craft

int ClipOf(const std::string &path)
{
    int n = 0;
    if (std::sscanf(path.c_str(), "sound/speech%d.ogg", &n) == 1) return n - 1;
    if (std::sscanf(path.c_str(), "sound/die%d.ogg", &n) == 1) return 21 + n;
    if (std::sscanf(path.c_str(), "sound/backin%d.ogg", &n) == 1) return 26 + n;
    return -1;
}

int ClockSecond()
{
    return curmins * 60 + cursecs;
}

void Tick()
{
    // A safe craft meets no obstacle: the pattern is held at its end marker, which spawns none.
    if (safe) {
        enemycount = 0;
        enemytimingspos = ENEMYTIMINGCOUNT - 1;
    }
    DoLogic();
    for (; logseen < sndcalls.size(); logseen++) {
        const SndCall &c = sndcalls[logseen];
        if (c.call == "FMOD_System_PlaySound" && ClipOf(c.path) >= 0)
            heard.push_back({ClockSecond(), ClipOf(c.path)});
    }
}

void TickUntil(int second)
{
    while (gamet < second * 30 && !gameover)
        Tick();
}

// Space held for one tick once the clock reads `second`.
void StartPlayAt(int second)
{
    TickUntil(second);
    key[KEY_SPACE] = 1;
    Tick();
    key[KEY_SPACE] = 0;
    ASSERT_EQ(gamestate, gs_playing);
    ASSERT_EQ(gamestarted, second);
}

// An obstacle right in front of the craft hits it in the next tick.
void CrashNow()
{
    enemycount = 1;
    enemypos[0][0] = playerx + 5;
    enemypos[0][1] = playery;
    safe = false;
    Tick();
    safe = true;
    ASSERT_TRUE(danger);
}

// The crash lands in the tick of the next video second, after that second's cue step.
void CrashInTheNextVideoSecond()
{
    while (gamet % 30 != 29)
        Tick();
    CrashNow();
}

void RestartWhenAllowed()
{
    while (danger && dangertimer <= 150)
        Tick();
    key[KEY_SPACE] = 1;
    Tick();
    key[KEY_SPACE] = 0;
    ASSERT_FALSE(danger);
}

// What the cue table promises for a start at `start` with no crash, up to the end.
std::vector<Line> CuesFrom(int start, int upto)
{
    std::vector<Line> want;
    for (int row = 0; soundcues[row][0] < 200; row++)
        if (start + soundcues[row][0] + 1 <= upto)
            want.push_back({start + soundcues[row][0] + 1, soundcues[row][1]});
    return want;
}

std::vector<Line> HeardBetween(int from, int to)
{
    std::vector<Line> out;
    for (const Line &l : heard)
        if (l.second >= from && l.second <= to) out.push_back(l);
    return out;
}

} // namespace

class CleanRun : public ::testing::TestWithParam<int>
{
};

// Every row plays exactly once at its second, across minute boundaries too; the closing
// lines follow at 1:59 and, for a late start, at 2:02.
TEST_P(CleanRun, EveryCueOnceOnTimeThenTheClosingLines)
{
    const int start = GetParam();
    StartScene();
    StartPlayAt(start);
    TickUntil(123);
    if (start > 19) {
        EXPECT_FALSE(SndIsPlaying("sound/speech17.ogg")) << "the late-start line cuts it off";
        EXPECT_TRUE(SndIsPlaying("sound/speech15.ogg"));
    }
    TickUntil(130);
    // From the first closing line on, cues are held back for good.
    std::vector<Line> want = CuesFrom(start, 119);
    want.push_back({119, 16});
    if (start > 19) want.push_back({122, 14});
    EXPECT_EQ(heard, want);
}

// 0:14 is the documented example; 0:16 puts a cue on 1:00 and 0:23 one on 2:00; 0:22 puts the
// last cue into the second of the 1:59 line; 0:19 is the last early start and 0:20 the first
// late one.
INSTANTIATE_TEST_SUITE_P(StartSeconds, CleanRun,
                         ::testing::Values(10, 14, 16, 19, 20, 22, 23, 25, 29));

// The documented example, written out rather than derived from the cue table, so that a wrong
// row in the table shows here.
TEST(Narration, StartAtFourteenHearsTheWholeScriptOnTime)
{
    StartScene();
    StartPlayAt(14);
    TickUntil(130);
    EXPECT_EQ(heard, (std::vector<Line>{{15, 1},
                                        {21, 3},
                                        {27, 2},
                                        {31, 6},
                                        {39, 8},
                                        {45, 9},
                                        {52, 10},
                                        {58, 11},
                                        {65, 12},
                                        {75, 13},
                                        {82, 18},
                                        {98, 19},
                                        {105, 20},
                                        {111, 21},
                                        {119, 16}}));
}

// From the 0:39 cue to the 0:44 second the narrator steers: every tick pulls the craft right,
// whatever the keys say, until it rests at the right-hand stop.
TEST(Narration, GagDrivesTheCraftRightForFiveSeconds)
{
    StartScene();
    StartPlayAt(14);
    TickUntil(38);
    EXPECT_FALSE(kittymode);
    playerx = 0;
    TickUntil(39);
    ASSERT_TRUE(kittymode);
    EXPECT_EQ(playerx, 5) << "the cue's own tick already steers";
    key[KEY_LEFT] = 1;
    int steered = 1, x = playerx;
    for (;;) {
        Tick();
        if (!kittymode) break;
        steered++;
        EXPECT_EQ(playerx, x < 450 ? x + 5 : 450) << "at tick " << gamet;
        x = playerx;
    }
    EXPECT_EQ(gamet, 44 * 30) << "the gag ends in the video second of 0:44";
    EXPECT_EQ(steered, 5 * 30);
    EXPECT_EQ(x, 450);
    EXPECT_EQ(playerx, 445) << "Left steers again in the tick the gag ends";
    key[KEY_LEFT] = 0;
    TickUntil(45);
    EXPECT_EQ(HeardBetween(39, 45), (std::vector<Line>{{39, 8}, {45, 9}}));
}

TEST(Narration, NeverStartedHearsOnlyTheNoCrashLine)
{
    StartScene();
    TickUntil(130);
    EXPECT_EQ(heard, (std::vector<Line>{{119, 16}}));
}

struct CrashedEnding {
    int start;               // clock second of the first Space
    std::vector<Line> after; // what follows the crash and back-in lines
};

void PrintTo(const CrashedEnding &e, std::ostream *os)
{
    *os << "start at " << e.start;
}

class CrashedRun : public ::testing::TestWithParam<CrashedEnding>
{
};

// A crash at 1:23 silences the 1:59 line; at 2:02 an early starter hears the crashed line and a
// late one the late-start line all the same, just after the cue due in that second.
TEST_P(CrashedRun, CrashAwayFromCuesEndsWithTheLineOfTheStart)
{
    StartScene();
    StartPlayAt(GetParam().start);
    TickUntil(83);
    CrashNow();
    RestartWhenAllowed();
    TickUntil(130);
    std::vector<Line> tail = HeardBetween(83, 130);
    ASSERT_GE(tail.size(), 2u);
    EXPECT_GE(tail[0].clip, 22); // a crash line
    EXPECT_LE(tail[0].clip, 26);
    EXPECT_GE(tail[1].clip, 27); // a back-in line
    EXPECT_LE(tail[1].clip, 31);
    tail.erase(tail.begin(), tail.begin() + 2);
    EXPECT_EQ(tail, GetParam().after);
}

// Started at 0:25, the 1:26 cue falls due while the craft is crashed and is lost.
INSTANTIATE_TEST_SUITE_P(
    Starts, CrashedRun,
    ::testing::Values(CrashedEnding{14, {{98, 19}, {105, 20}, {111, 21}, {122, 15}}},
                      CrashedEnding{25, {{93, 18}, {109, 19}, {116, 20}, {122, 21}, {122, 14}}}));

TEST(Narration, CueDueWhileCrashedIsLostAndTheNextIsOnTime)
{
    StartScene();
    StartPlayAt(14);
    TickUntil(25);
    CrashNow(); // the 0:27 cue falls due while crashed
    RestartWhenAllowed();
    TickUntil(32);
    const std::vector<Line> got = HeardBetween(25, 32);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2], (Line{31, 6}));
    for (const Line &l : got)
        EXPECT_NE(l.clip, 2);
}

TEST(Narration, CrashDuringTheGagStartsNoLineAndTheGagStillEnds)
{
    StartScene();
    StartPlayAt(14);
    TickUntil(40);
    ASSERT_TRUE(kittymode);
    CrashNow();
    EXPECT_TRUE(HeardBetween(40, 40).empty());
    TickUntil(44);
    EXPECT_FALSE(kittymode);

    // A restart while the gag runs would start no line either.
    kittymode = true;
    const size_t before = heard.size();
    InitGame();
    Tick();
    EXPECT_EQ(heard.size(), before);
}

// A line held back draws nothing from the shared generator, so the ads' later draws are the
// same as if the crash had never happened.
TEST(Narration, AHeldBackLineDrawsNoRandomNumber)
{
    StartScene();
    StartPlayAt(14);
    TickUntil(40);
    ASSERT_TRUE(kittymode);
    while (gamet % 30 != 10) // away from a video second and its ad draw
        Tick();
    srand(99);
    const int first = rand();
    srand(99);
    CrashNow();
    EXPECT_EQ(rand(), first);
}

TEST(Narration, CrashInTheTickOfACueCutsItOff)
{
    StartScene();
    StartPlayAt(14);
    TickUntil(20);
    CrashInTheNextVideoSecond(); // 0:21
    const std::vector<Line> got = HeardBetween(21, 21);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].clip, 3);
    EXPECT_GE(got[1].clip, 22);
    EXPECT_TRUE(SndIsPlaying("sound/die" + std::to_string(got[1].clip - 21) + ".ogg"));
    EXPECT_FALSE(SndIsPlaying("sound/speech4.ogg"));
}

TEST(Narration, TheGagCueHoldsBackACrashInItsOwnTick)
{
    StartScene();
    StartPlayAt(14);
    TickUntil(38);
    CrashInTheNextVideoSecond(); // 0:39
    EXPECT_EQ(HeardBetween(39, 39), (std::vector<Line>{{39, 8}}));
}
