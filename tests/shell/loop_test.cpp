// The main loop's catch-up rule, run with scripted ticks instead of a timer.
#include <gtest/gtest.h>

#include <string>

#include "shell/loop.h"

namespace
{

std::string trace;    // what the loop did, one letter a call: L logic, F frame, I idle
int arrivals[64];     // timer ticks to add during the n-th logic tick
int logiccalls = 0;   // logic ticks run so far
bool quitnow = false; // what the quit hook answers

bool Quit()
{
    return quitnow;
}
void Idle()
{
    trace += 'I';
    ticks.fetch_add(1); // the timer fires while the loop naps
}
void Logic()
{
    trace += 'L';
    ticks.fetch_add(arrivals[logiccalls++]);
}
void Frame()
{
    trace += 'F';
}

const LoopHooks hooks{Quit, Idle, Logic, Frame};

} // namespace

TEST(CatchUp, KeepingUpAlternatesTicksAndFrames)
{
    for (int i = 0; i < 3; i++)
        ASSERT_TRUE(LoopPass(hooks));
    EXPECT_EQ(trace, "ILFILFILF");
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

TEST(CatchUp, NeverMoreFramesThanTicksUnderRandomLoad)
{
    // A slow machine: every logic tick sees 0-2 timer ticks arrive.
    for (int i = 0; i < 64; i++)
        arrivals[i] = (i * 7) % 3;
    int passes = 0;
    while (logiccalls < 60 && passes++ < 100)
        LoopPass(hooks);
    const auto frames = std::count(trace.begin(), trace.end(), 'F');
    const auto logic = std::count(trace.begin(), trace.end(), 'L');
    EXPECT_LE(frames, logic);
    EXPECT_GT(frames, 0);
}

TEST(Timer, TickerOnlyCounts)
{
    ticker();
    ticker();
    EXPECT_EQ(ticks.load(), 2);
}
