// The obstacle pattern as level data: its counts, phases and telling rows, and a proof that a
// craft can fly through all of it without a hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <allegro.h>
#include <array>
#include <bitset>
#include <set>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "minigame/game.h"
#include "minigame/pattern.h"
#include "tests/support/headless.h"

namespace
{

// One phase of the level: its rows, the ticks of its first and last group counted from a
// restart, its number of groups, the times its rows use and a fingerprint of its heights.
struct Phase {
    const char *name;
    int firstrow, lastrow;
    int firsttick, lasttick;
    int groups;
    std::set<int> times;
    unsigned heights; // YPrint of its rows
};

const Phase phases[] = {
    {"opening sweeps", 0, 32, 6, 458, 28, {0, 5, 15, 30}, 0xcda8d698},
    {"wall and twin diagonal", 33, 64, 489, 681, 13, {0, 15, 30}, 0x36d1c090},
    {"staggered walls", 65, 180, 732, 1187, 16, {0, 5, 25, 50}, 0x7806b800},
    {"diagonal bands", 181, 215, 1203, 1379, 12, {0, 15}, 0x857bec5c},
    {"sliding-gap walls", 216, 487, 1395, 1656, 17, {0, 15, 20}, 0xd6a0c0e0},
    {"singles and entrance wall", 488, 507, 1662, 1686, 5, {0, 5}, 0x90c36f1f},
    {"winding tunnel", 508, 573, 1691, 1851, 33, {0, 4}, 0x192d5bbc},
    {"first scatter", 574, 701, 1853, 2107, 128, {1}, 0xe1fd57b0},
    {"gap walls", 702, 765, 2138, 2291, 4, {0, 30, 50}, 0x0f0868d0},
    {"second scatter", 766, 861, 2293, 2483, 96, {1}, 0x76f02080},
    {"triple tunnel", 862, 1121, 2488, 2808, 65, {0, 4}, 0xe4868ce0},
    {"zig-zag entrance wall", 1122, 1137, 2814, 2814, 1, {0, 5}, 0xa55954a0},
    {"zig-zag corridor", 1138, 1293, 2821, 3360, 78, {0, 6}, 0xec9ff220},
    {"third scatter", 1294, 1389, 3362, 3552, 96, {1}, 0xef0e112c},
    {"closing pause", 1390, 1390, 3633, 3633, 1, {80}, 0xffffffec},
};

constexpr int MARKERROW = ENEMYTIMINGCOUNT - 1;
constexpr int MARKERTICK = 3634; // also the pattern's period

const char *PhaseOfRow(int row)
{
    for (const Phase &p : phases)
        if (row >= p.firstrow && row <= p.lastrow) return p.name;
    return "end marker";
}

// The heights of a run of rows folded in order into one number: any changed height, or two
// heights swapped, gives another.
unsigned YPrint(int firstrow, int lastrow)
{
    unsigned print = 0;
    for (int r = firstrow; r <= lastrow; r++)
        print = print * 31 + static_cast<unsigned>(enemytimings[r][1]);
    return print;
}

// The tick, counted from a restart, on which each spawn row spawns.
std::vector<int> SpawnTicks()
{
    std::vector<int> ticks;
    int tick = 0;
    for (int r = 0; r < MARKERROW; r++) {
        if (enemytimings[r][0] != 0) tick += enemytimings[r][0] + 1;
        ticks.push_back(tick);
    }
    return ticks;
}

// The tops of the obstacles of the group that starts at `row`.
std::vector<int> GroupAt(int row)
{
    std::vector<int> ys{enemytimings[row][1]};
    for (int r = row + 1; r < MARKERROW && enemytimings[r][0] == 0; r++)
        ys.push_back(enemytimings[r][1]);
    return ys;
}

// First rows of every group between two rows, inclusive.
std::vector<int> GroupStarts(int firstrow, int lastrow)
{
    std::vector<int> starts;
    for (int r = firstrow; r <= lastrow; r++)
        if (enemytimings[r][0] != 0) starts.push_back(r);
    return starts;
}

// The lower of the two adjacent open places of a wall on the grid 0, 20, ..., 340, or -1
// when the wall is not sixteen obstacles on that grid with exactly such an opening.
int WallOpening(const std::vector<int> &ys)
{
    std::set<int> present(ys.begin(), ys.end());
    if (ys.size() != 16 || present.size() != 16) return -1;
    std::vector<int> open;
    for (int y = 0; y <= 340; y += 20)
        if (!present.count(y)) open.push_back(y);
    if (open.size() != 2 || open[1] != open[0] + 20) return -1;
    return open[0];
}

} // namespace

TEST(PatternTable, CountsTimesAndMarker)
{
    EXPECT_EQ(enemytimings[MARKERROW][0], -1);
    EXPECT_EQ(enemytimings[MARKERROW][1], 0);
    int groups = 0, zeros = 0;
    std::set<int> times;
    for (int r = 0; r < ENEMYTIMINGCOUNT; r++) {
        const int t = enemytimings[r][0];
        times.insert(t);
        groups += t > 0;
        zeros += t == 0;
        if (r < MARKERROW) {
            EXPECT_GE(t, 0) << "only the last row may end the pattern, row " << r;
        }
    }
    EXPECT_EQ(groups, 593);
    EXPECT_EQ(zeros, 798);
    EXPECT_EQ(times, (std::set<int>{-1, 0, 1, 4, 5, 6, 15, 20, 25, 30, 50, 80}));
    EXPECT_NE(enemytimings[0][0], 0) << "the first row must start a group";
}

TEST(PatternTable, PhasesKeepTheirRowsTicksAndHeights)
{
    const std::vector<int> ticks = SpawnTicks();
    int nextrow = 0;
    for (const Phase &p : phases) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.firstrow, nextrow);
        nextrow = p.lastrow + 1;
        EXPECT_NE(enemytimings[p.firstrow][0], 0) << "a phase starts with a new group";
        EXPECT_EQ(ticks[p.firstrow], p.firsttick);
        EXPECT_EQ(ticks[p.lastrow], p.lasttick);
        EXPECT_EQ(GroupStarts(p.firstrow, p.lastrow).size(), static_cast<size_t>(p.groups));
        std::set<int> times;
        for (int r = p.firstrow; r <= p.lastrow; r++)
            times.insert(enemytimings[r][0]);
        EXPECT_EQ(times, p.times);
        EXPECT_EQ(YPrint(p.firstrow, p.lastrow), p.heights) << std::hex << "heights changed";
    }
    EXPECT_EQ(nextrow, MARKERROW);
    EXPECT_EQ(ticks.back() + 1, MARKERTICK) << "the marker is read the tick after the last group";
}

TEST(PatternTable, TellingRows)
{
    struct Rows {
        int first;
        std::vector<std::array<int, 2>> rows;
    };
    const Rows telling[] = {
        {0, {{5, 0}, {0, 100}, {0, 200}, {30, 16}, {30, 300}, {0, 100}}},
        {65, {{50, 0}, {0, 50}, {0, 100}, {0, 150}, {0, 200}, {0, 250}, {0, 300}, {0, 350}}},
        {216,
         {{15, 0},
          {0, 20},
          {0, 40},
          {0, 60},
          {0, 80},
          {0, 100},
          {0, 120},
          {0, 140},
          {0, 160},
          {0, 180},
          {0, 200},
          {0, 220},
          {0, 240},
          {0, 260},
          {0, 280},
          {0, 300}}},
        {508, {{4, 130}, {0, 210}}},
        {1389, {{1, 150}, {80, -20}, {-1, 0}}},
    };
    for (const Rows &t : telling)
        for (size_t i = 0; i < t.rows.size(); i++) {
            const int r = t.first + static_cast<int>(i);
            EXPECT_EQ(enemytimings[r][0], t.rows[i][0]) << "row " << r;
            EXPECT_EQ(enemytimings[r][1], t.rows[i][1]) << "row " << r;
        }
}

TEST(PatternTable, HeightsStayInRangeAndOutOfSightOnlyWhereMeant)
{
    int below = 0, above = 0;
    for (int r = 0; r < MARKERROW; r++) {
        const int y = enemytimings[r][1];
        EXPECT_GE(y, -20) << "row " << r;
        EXPECT_LE(y, 400) << "row " << r;
        below += y >= 360;
        if (y < 0) {
            above++;
            EXPECT_EQ(r, 1390) << "only the closing pause hides above the picture";
        }
    }
    EXPECT_EQ(below, 13);
    EXPECT_EQ(above, 1);
}

TEST(PatternTable, ScatterPhasesPlayTheList)
{
    const int list[32] = {26,  260, 62,  142, 73, 264, 25,  48,  140, 175, 3,
                          300, 52,  307, 215, 15, 273, 40,  296, 102, 160, 0,
                          106, 264, 32,  86,  72, 222, 120, 320, 260, 150};
    // Rows differing from the list in each pass of 32 rows.
    auto changes = [&](int firstrow) {
        int n = 0;
        for (int i = 0; i < 32; i++)
            n += enemytimings[firstrow + i][1] != list[i];
        return n;
    };
    for (int pass = 0; pass < 4; pass++)
        EXPECT_EQ(changes(574 + 32 * pass), 0) << "first scatter, pass " << pass;
    EXPECT_GT(changes(766), 0);
    EXPECT_EQ(changes(798), 0);
    EXPECT_GT(changes(830), 0);
    EXPECT_GT(changes(1294), changes(766)) << "the last scatter alters more in its first pass";
    EXPECT_EQ(changes(1326), 0);
    EXPECT_GT(changes(1358), 0);
}

TEST(PatternTable, WallsLeaveTheirOpenings)
{
    // The sliding gap climbs from the bottom to the top, mostly 20 px a wall.
    const std::vector<int> sliding = GroupStarts(216, 487);
    ASSERT_EQ(sliding.size(), 17u);
    std::vector<int> steps;
    int previous = -1;
    for (int row : sliding) {
        const int open = WallOpening(GroupAt(row));
        ASSERT_NE(open, -1) << "sliding wall at row " << row;
        if (previous >= 0) steps.push_back(previous - open);
        previous = open;
    }
    EXPECT_EQ(WallOpening(GroupAt(216)), 320);
    EXPECT_EQ(previous, 0);
    std::multiset<int> counted(steps.begin(), steps.end());
    EXPECT_EQ(counted,
              (std::multiset<int>{0, 0, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 40, 40}));

    struct Wall {
        int row, open;
    };
    const Wall walls[] = {{488 + 4, 160}, {702, 0}, {718, 260}, {734, 0}, {750, 260}, {1122, 160}};
    for (const Wall &w : walls)
        EXPECT_EQ(WallOpening(GroupAt(w.row)), w.open) << "wall at row " << w.row;
}

// ---------------------------------------------------------------------------------------------
// The fairness search. The craft's positions form a grid: x = 5i (i 0-90), y = -4 + 5j (j 0-69).
// Every tick each reachable position spreads one step along either axis or both (an arrow
// key held or not), then every position that an obstacle overlaps dies. The obstacles are
// replayed from the table as the running step moves them. A path found this way is then
// flown through the real GameLogic, which must never crash.

namespace
{

constexpr int XSTATES = 91;
constexpr int YSTATES = 70;
constexpr int STARTI = 0; // the restart position (0, 171)
constexpr int STARTJ = (171 + 4) / 5;
constexpr int LASTCLEARTICK = 3552 + 100; // the last scatter obstacle has left the picture
constexpr int SEARCHTICKS = LASTCLEARTICK + 10;
constexpr int MOSTLIVE = 112; // far below the 200 the array holds

using Row = std::bitset<XSTATES>;
using Reach = std::array<Row, YSTATES>; // reachable x indices for each y index

int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int CeilDiv(int a, int b)
{
    return -FloorDiv(-a, b);
}

// The obstacles as the running step keeps them: spawned at 480, moved 5 left in the same tick,
// dropped once left of -16. Each remembers its row, to name the phase that kills the craft.
struct Obstacle {
    int x, y, row;
};

struct Obstacles {
    std::vector<Obstacle> live;
    int pos = 0;
    int timer = -1; // as after a restart

    void Tick()
    {
        timer++;
        if (enemytimings[pos][0] < 0) {
            pos = 0;
            timer = -1;
        } else if (enemytimings[pos][0] == timer) {
            do {
                live.push_back({480, enemytimings[pos][1], pos});
                pos++;
            } while (enemytimings[pos][0] == 0);
            timer = -1;
        }
        std::vector<Obstacle> kept;
        for (Obstacle o : live) {
            o.x -= 5;
            if (o.x >= -16) kept.push_back(o);
        }
        live = kept;
    }
};

// Removes every position where the obstacle's 16x16 box overlaps the craft's 30x19 box.
void KillHits(Reach &reach, int ox, int oy)
{
    const int ilo = std::max(0, CeilDiv(ox - 29, 5));
    const int ihi = std::min(XSTATES - 1, FloorDiv(ox + 15, 5));
    const int jlo = std::max(0, CeilDiv(oy - 18 + 4, 5));
    const int jhi = std::min(YSTATES - 1, FloorDiv(oy + 15 + 4, 5));
    if (ilo > ihi || jlo > jhi) return;
    Row mask;
    for (int i = ilo; i <= ihi; i++)
        mask.set(i);
    for (int j = jlo; j <= jhi; j++)
        reach[j] &= ~mask;
}

Reach Spread(const Reach &from)
{
    Reach sideways, to;
    for (int j = 0; j < YSTATES; j++)
        sideways[j] = from[j] | (from[j] << 1) | (from[j] >> 1);
    for (int j = 0; j < YSTATES; j++) {
        to[j] = sideways[j];
        if (j > 0) to[j] |= sideways[j - 1];
        if (j + 1 < YSTATES) to[j] |= sideways[j + 1];
    }
    return to;
}

// The phases whose obstacles hit any of the given positions, for the failure message.
std::string Culprits(const Reach &alive, const std::vector<Obstacle> &live)
{
    std::set<std::string> names;
    for (const Obstacle &o : live) {
        Reach left = alive;
        KillHits(left, o.x, o.y);
        if (left != alive) names.insert(PhaseOfRow(o.row));
    }
    std::string text;
    for (const std::string &n : names)
        text += (text.empty() ? "" : ", ") + n;
    return text;
}

int Count(const Reach &r)
{
    int n = 0;
    for (const Row &row : r)
        n += static_cast<int>(row.count());
    return n;
}

} // namespace

TEST(PatternFairness, ACraftCanFlyThroughTheWholePattern)
{
    std::vector<Reach> reach(SEARCHTICKS + 1);
    reach[0][STARTJ].set(STARTI);
    Obstacles obstacles;
    size_t mostlive = 0;
    for (int tick = 1; tick <= SEARCHTICKS; tick++) {
        obstacles.Tick();
        mostlive = std::max(mostlive, obstacles.live.size());
        const Reach spread = Spread(reach[tick - 1]);
        reach[tick] = spread;
        for (const Obstacle &o : obstacles.live)
            KillHits(reach[tick], o.x, o.y);
        ASSERT_GT(Count(reach[tick]), 0)
            << "every position is hit on tick " << tick << ", by obstacles of the "
            << Culprits(spread, obstacles.live);
    }
    EXPECT_LE(mostlive, static_cast<size_t>(MOSTLIVE));

    // Walk one path back from any survivor.
    std::vector<std::array<int, 2>> path(SEARCHTICKS + 1);
    for (int j = 0; j < YSTATES; j++)
        if (reach[SEARCHTICKS][j].any()) {
            for (int i = 0; i < XSTATES; i++)
                if (reach[SEARCHTICKS][j][i]) path[SEARCHTICKS] = {i, j};
            break;
        }
    for (int tick = SEARCHTICKS; tick > 0; tick--) {
        const auto [i, j] = path[tick];
        bool found = false;
        for (int dj = -1; dj <= 1 && !found; dj++)
            for (int di = -1; di <= 1 && !found; di++) {
                const int pi = i + di, pj = j + dj;
                if (pi >= 0 && pi < XSTATES && pj >= 0 && pj < YSTATES && reach[tick - 1][pj][pi]) {
                    path[tick - 1] = {pi, pj};
                    found = true;
                }
            }
        ASSERT_TRUE(found) << "no way back from tick " << tick;
    }

    // Fly it for real, from a restart.
    StartAllegroOnly();
    init_sound();
    gamestate = gs_playing;
    InitGame();
    for (int tick = 1; tick <= SEARCHTICKS; tick++) {
        const int di = path[tick][0] - path[tick - 1][0];
        const int dj = path[tick][1] - path[tick - 1][1];
        key[KEY_LEFT] = di < 0;
        key[KEY_RIGHT] = di > 0;
        key[KEY_UP] = dj < 0;
        key[KEY_DOWN] = dj > 0;
        GameLogic();
        ASSERT_FALSE(danger) << "the real game crashed on tick " << tick;
        ASSERT_EQ(playerx, 5 * path[tick][0]) << "tick " << tick;
        ASSERT_EQ(playery, -4 + 5 * path[tick][1]) << "tick " << tick;
        if (tick == MARKERTICK) {
            EXPECT_EQ(enemytimingspos, 0) << "the flight reached the end marker";
        }
    }
}
