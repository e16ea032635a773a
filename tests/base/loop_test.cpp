// The main loop's catch-up rule, run with scripted ticks instead of a timer.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/loop.h"

namespace
{

std::string trace;        // what the loop did, one letter a call: L logic, F frame, I idle
std::vector<int> pending; // ticks pending at each call, beside its letter in trace
int arrivals[2000];       // timer ticks to add during the n-th logic tick
int logiccalls = 0;       // logic ticks run so far
int napspertick = 2;      // the timer fires in every this many naps
int naps = 0;             // naps so far
bool quitnow = false;     // what the quit hook answers

void Note(char what)
{
    trace += what;
    pending.push_back(ticks.load());
}

bool Quit()
{
    return quitnow;
}
void Idle()
{
    Note('I');
    if (++naps % napspertick == 0) ticks.fetch_add(1); // the timer fires while the loop naps
}
void Logic()
{
    Note('L');
    ticks.fetch_add(arrivals[logiccalls++]);
}
void Frame()
{
    Note('F');
}

const LoopHooks hooks{Quit, Idle, Logic, Frame};

} // namespace

TEST(CatchUp, KeepingUpAlternatesTicksAndFrames)
{
    for (int i = 0; i < 3; i++)
        ASSERT_TRUE(LoopPass(hooks));
    EXPECT_EQ(trace, "IILFIILFIILF") << "the loop naps until the timer fires";
    EXPECT_EQ(ticks.load(), 0);
}

TEST(CatchUp, PendingTicksRunBackToBackBeforeOneFrame)
{
    ticks = 3;
    ASSERT_TRUE(LoopPass(hooks));
    EXPECT_EQ(trace, "LLLF");
    EXPECT_EQ(ticks.load(), 0);
}

TEST(CatchUp, TickArrivingDuringLogicDrawsAtOnceAndRunsTheRestWithoutNapping)
{
    ticks = 3;
    arrivals[1] = 1; // the second logic tick overlaps a timer tick
    ASSERT_TRUE(LoopPass(hooks));
    EXPECT_EQ(trace, "LLF");
    EXPECT_EQ(ticks.load(), 2);
    ASSERT_TRUE(LoopPass(hooks));
    EXPECT_EQ(trace, "LLFLLF");
}

TEST(CatchUp, QuitAtTheStartOfAPassRunsNothing)
{
    ticks = 2;
    quitnow = true;
    EXPECT_FALSE(LoopPass(hooks));
    EXPECT_EQ(trace, "");
    EXPECT_EQ(ticks.load(), 2);
}

// A machine of uneven speed: the timer fires in every third nap, and 0 to 2 timer ticks land
// during each logic tick. Each call is checked against the rule it must follow.
TEST(CatchUp, UnderRandomLoadEveryTickRunsOnceAndFramesComeWhenTheRuleSays)
{
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> landing(0, 2);
    for (int &a : arrivals)
        a = landing(random);
    napspertick = 3;
    const int passes = 300;
    for (int i = 0; i < passes; i++)
        ASSERT_TRUE(LoopPass(hooks));
    ASSERT_LT(logiccalls, 2000);
    int landed = 0;
    for (int i = 0; i < logiccalls; i++)
        landed += arrivals[i];

    int frames = 0, nthlogic = 0;
    for (size_t i = 0; i + 1 < trace.size(); i++) {
        SCOPED_TRACE(testing::Message() << "call " << i << " in ..." << trace.substr(i, 12));
        const char next = trace[i + 1];
        switch (trace[i]) {
        case 'I':
            EXPECT_EQ(pending[i], 0) << "a nap while a tick waits";
            EXPECT_NE(next, 'F') << "a frame without a tick";
            break;
        case 'L': {
            ASSERT_GT(pending[i], 0) << "a logic tick no timer tick asked for";
            // Draw as soon as a tick lands during a logic tick, or once the backlog is gone.
            const bool draw = arrivals[nthlogic++] > 0 || pending[i] == 1;
            EXPECT_EQ(next, draw ? 'F' : 'L');
            break;
        }
        case 'F':
            frames++;
            EXPECT_EQ(next, pending[i] ? 'L' : 'I');
            break;
        }
    }
    EXPECT_EQ(trace.back(), 'F');
    EXPECT_EQ(frames + 1, passes);
    EXPECT_EQ(logiccalls, naps / 3 + landed - ticks.load()) << "every timer tick runs once";
}

TEST(Timer, TickerOnlyCounts)
{
    ticker();
    ticker();
    EXPECT_EQ(ticks.load(), 2);
}
