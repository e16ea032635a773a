// The mini-game's rules: the cards' waits, the start and restart, steering, the obstacle pass,
// collisions, crashes and the spawner's timing.
#include <gtest/gtest.h>

#include <allegro.h>
#include <string>
#include <vector>

#include "audio/sndlayer_record.h"
#include "audio/sound.h"
#include "base/layout.h"
#include "minigame/game.h"
#include "minigame/pattern.h"
#include "scene/endseq.h"
#include "scene/narration.h"
#include "scene/playerbar.h"
#include "tests/support/headless.h"

namespace
{

const std::string SHOT = "sound/shot.wav";
const std::string EXPLODE = "sound/explode.wav";
const std::string MUSIC = "sound/music.xm";
const std::string DEAD = "sound/dead.xm";

// True for the numbered clips sound/<stem>1.ogg to sound/<stem>5.ogg, e.g. die3 but neither die6
// nor die.ogg.
bool IsClipOf(const std::string &path, const std::string &stem)
{
    for (char n = '1'; n <= '5'; n++)
        if (path == "sound/" + stem + n + ".ogg") return true;
    return false;
}

int CountOf(const std::vector<std::string> &paths, const std::string &path)
{
    int n = 0;
    // Counts repeats too, so a tune played twice gives 2.
    for (const std::string &p : paths)
        n += p == path;
    return n;
}

void Ticks(int n)
{
    for (int i = 0; i < n; i++)
        GameLogic();
}

void HoldKeys(bool up, bool down, bool left, bool right)
{
    key[KEY_UP] = up;
    key[KEY_DOWN] = down;
    key[KEY_LEFT] = left;
    key[KEY_RIGHT] = right;
}

// Sound banks loaded and the log emptied, so only the game's own plays are seen.
class Cards : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        StartAllegroOnly();
        init_sound();
        sndcalls.clear();
    }
};

// In play with nothing due to spawn for ages: the closing pause's row waits for a time that
// the timer takes thousands of ticks to reach.
class Play : public Cards
{
  protected:
    void SetUp() override
    {
        Cards::SetUp();
        gamestate = gs_playing;
        ParkSpawner();
    }
    // Called again after each InitGame in a loop, since a restart puts the row back to 0 and the
    // timer to -1.
    static void ParkSpawner()
    {
        enemytimingspos = 1390;
        gametimer = -100000;
    }
    // An obstacle that the next tick's move puts at (x, y).
    static void PlaceEnemy(int x, int y)
    {
        // Obstacles move 5 pixels left each tick, so the stored x is 5 more; while crashed nothing
        // moves and the stored value stays, e.g. 300 is kept as 305.
        enemypos[enemycount][0] = x + 5;
        enemypos[enemycount][1] = y;
        enemycount++;
    }
    static void CrashNow()
    {
        // Placed on the craft's own spot, the obstacle overlaps it after the move. The ASSERT can
        // only leave this helper, not the calling test.
        PlaceEnemy(playerx, playery);
        GameLogic();
        ASSERT_TRUE(danger);
    }
};

} // namespace

TEST_F(Cards, SpaceHeldFromTheStartIsTakenOnThe151stTitleTick)
{
    // The opening lasts 150 ticks and the title ignores Space for 150 more, so a key held
    // throughout starts play on the 151st title tick.
    gamestate = gs_opening;
    curmins = 0;
    cursecs = 10;
    key[KEY_SPACE] = 1;
    Ticks(150);
    EXPECT_EQ(gamestate, gs_title);
    EXPECT_EQ(openingtimer, 0);
    Ticks(150);
    EXPECT_EQ(gamestate, gs_title);
    Ticks(1);
    EXPECT_EQ(gamestate, gs_playing);
    // gamestarted takes 10 from curmins 0 and cursecs 10.
    EXPECT_EQ(gamestarted, 10);
    // Start of play is not a restart: the first game begins from the start-up values.
    EXPECT_EQ(gametimer, 0);
    EXPECT_EQ(playery, 171);
    EXPECT_EQ(SndPlayedPaths(), (std::vector<std::string>{SHOT, MUSIC}));
}

TEST_F(Cards, SpaceTappedBeforeTheWaitIsForgotten)
{
    gamestate = gs_title;
    Ticks(149);
    // A press on the 150th tick, still inside the wait, released after it, never starts play.
    key[KEY_SPACE] = 1;
    Ticks(1); // the 150th title tick
    key[KEY_SPACE] = 0;
    Ticks(100);
    EXPECT_EQ(gamestate, gs_title);
    EXPECT_TRUE(SndPlayedPaths().empty());
}

TEST_F(Play, FirstGroupComesATickEarlierInTheFirstGameThanAfterARestart)
{
    struct Case {
        bool restart;
        int tick;
    };
    for (Case c : {Case{false, 5}, Case{true, 6}}) {
        SCOPED_TRACE(c.restart ? "after a restart" : "first game");
        enemytimingspos = 0;
        enemycount = 0;
        gametimer = 0;
        // InitGame sets gametimer to -1, as the crash test shows, which puts the first group one
        // tick later.
        if (c.restart) InitGame();
        Ticks(c.tick - 1);
        EXPECT_EQ(enemycount, 0);
        Ticks(1);
        ASSERT_EQ(enemycount, 3);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(enemypos[i][0], 475) << "spawned at 480 and moved in the same tick";
            EXPECT_EQ(enemypos[i][1], 100 * i);
        }
    }
}

TEST_F(Play, CrashSequenceMournsAfter100TicksAndRestartsAfter150)
{
    // Starts the race music so the crash can be seen stopping it.
    play_music(1);
    sndcalls.clear();
    CrashNow();
    EXPECT_FALSE(SndIsPlaying(MUSIC)) << "the race music stops at the crash";
    ASSERT_EQ(SndPlayedPaths().size(), 2u);
    EXPECT_EQ(SndPlayedPaths()[0], EXPLODE);
    EXPECT_TRUE(IsClipOf(SndPlayedPaths()[1], "die")) << SndPlayedPaths()[1];
    EXPECT_TRUE(diecount);

    key[KEY_SPACE] = 1; // held all along: only the wait decides
    // After 100 ticks dangertimer is 100 and the dead tune is still due; it plays on the 101st.
    Ticks(100);
    EXPECT_EQ(CountOf(SndPlayedPaths(), DEAD), 0);
    Ticks(1);
    EXPECT_EQ(SndLastPlayed(), DEAD);
    // dangertimer reaches 150 and the craft is still crashed though Space is held: the restart
    // waits for the next tick.
    Ticks(49);
    EXPECT_TRUE(danger);
    EXPECT_EQ(dangertimer, 150);
    EXPECT_EQ(CountOf(SndPlayedPaths(), DEAD), 1);

    sndcalls.clear();
    Ticks(1);
    EXPECT_FALSE(danger);
    EXPECT_EQ(enemytimingspos, 0);
    EXPECT_EQ(enemycount, 0);
    EXPECT_EQ(gametimer, -1);
    EXPECT_EQ(playerx, 0);
    EXPECT_EQ(playery, 171);
    EXPECT_TRUE(diecount) << "a restart does not forget the crash";
    const std::vector<std::string> played = SndPlayedPaths();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0], MUSIC);
    EXPECT_TRUE(IsClipOf(played[1], "backin")) << played[1];
}

TEST_F(Play, HeldBackNarrationLeavesOnlyMusicAndEffects)
{
    // Each flag alone must silence both spoken clips, the die one at the crash and the backin one
    // at the restart.
    for (bool *flag : {&kittymode, &finalwords}) {
        *flag = true;
        playerx = 100;
        CrashNow();
        InitGame();
        EXPECT_EQ(SndPlayedPaths(), (std::vector<std::string>{EXPLODE, MUSIC}));
        *flag = false;
        sndcalls.clear();
        ParkSpawner();
    }
}

// One draw of five picks the line: each of the five values the draw can give has its own clip.
TEST_F(Play, CrashAndBackInLinesTakeOneDrawOfFive)
{
    for (int k = 0; k < 5; k++) {
        unsigned seed = 1;
        // Finds the smallest seed whose first rand() % 5 gives k; reseeding before the crash and
        // again before the restart makes both draw that value, which holds only if each line takes
        // the first rand() after srand.
        for (;; seed++) {
            srand(seed);
            if (rand() % 5 == k) break;
        }
        srand(seed);
        playerx = 100;
        CrashNow();
        EXPECT_EQ(SndLastPlayed(), "sound/die" + std::to_string(k + 1) + ".ogg");
        srand(seed);
        InitGame();
        EXPECT_EQ(SndLastPlayed(), "sound/backin" + std::to_string(k + 1) + ".ogg");
        ParkSpawner();
    }
}

TEST_F(Play, TwoHitsInOneTickCrashTwice)
{
    playerx = 100;
    PlaceEnemy(playerx, playery);
    // The second obstacle, 10 pixels right and down, also overlaps the craft; each hit plays its
    // own explosion and die clip, and dangertimer is still 0 after both.
    PlaceEnemy(playerx + 10, playery + 10);
    GameLogic();
    const std::vector<std::string> played = SndPlayedPaths();
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(played[0], EXPLODE);
    EXPECT_EQ(played[2], EXPLODE);
    EXPECT_TRUE(IsClipOf(played[1], "die") && IsClipOf(played[3], "die"));
    EXPECT_EQ(dangertimer, 0);
}

TEST_F(Play, SteeringStopsAtTheEdges)
{
    struct Case {
        const char *what;
        int x, y;
        bool up, down, left, right;
        int ticks;
        int wantx, wanty;
    };
    // Steering moves 5 pixels a tick within x 0 to 450 and y -4 to 341. Both keys of a pair
    // cancel, except at an edge: from y -4 the pair nets one step down, to 1, and from x 450 one
    // step left, to 445.
    const Case cases[] = {
        {"up to 4 rows above", 0, 171, true, false, false, false, 40, 0, -4},
        {"down to the bottom row", 0, 171, false, true, false, false, 40, 0, 341},
        {"right to the last column", 0, 171, false, false, false, true, 100, 450, 171},
        {"left stops at 0", 5, 171, false, false, true, false, 3, 0, 171},
        {"up and down cancel", 0, 171, true, true, false, false, 7, 0, 171},
        {"up and down at the top", 0, -4, true, true, false, false, 7, 0, 1},
        {"left and right at the right edge", 450, 171, false, false, true, true, 7, 445, 171},
        {"left and right elsewhere", 200, 171, false, false, true, true, 7, 200, 171},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        playerx = c.x;
        playery = c.y;
        HoldKeys(c.up, c.down, c.left, c.right);
        Ticks(c.ticks);
        EXPECT_EQ(playerx, c.wantx);
        EXPECT_EQ(playery, c.wanty);
        EXPECT_FALSE(danger);
    }
}

TEST_F(Play, KittyModePullsRightAndIgnoresLeft)
{
    // Kitty mode adds 5 pixels right each tick whatever Left does: 3 ticks give 15, 2 more give
    // 25, and 100 more stop at the limit of 450.
    kittymode = true;
    HoldKeys(false, false, true, false);
    Ticks(3);
    EXPECT_EQ(playerx, 15);
    HoldKeys(true, false, true, false);
    Ticks(2);
    EXPECT_EQ(playerx, 25);
    EXPECT_EQ(playery, 161) << "up and down still steer";
    HoldKeys(false, false, false, false);
    Ticks(100);
    EXPECT_EQ(playerx, 450);
}

TEST_F(Play, ObstacleLivesAtMinus15AndGoesAtMinus20)
{
    PlaceEnemy(-15, 171);
    GameLogic();
    EXPECT_TRUE(danger) << "its rightmost column still touches a craft at x 0";

    danger = false;
    enemycount = 0;
    // Moved to -20 in the same tick, it is removed before it can hit.
    PlaceEnemy(-20, 171);
    GameLogic();
    EXPECT_EQ(enemycount, 0);
    EXPECT_FALSE(danger);
}

TEST_F(Play, RemovalInTheMiddleMovesEveryOtherObstacleOnce)
{
    playery = 300;
    // The three at -15 reach -20 and are removed; closing those gaps must neither skip nor repeat
    // the move of a kept obstacle and must keep their order, so 100, 200 and 300 become 95, 195
    // and 295.
    const int start[][2] = {{100, 0}, {-15, 0}, {-15, 40}, {200, 0}, {-15, 80}, {300, 20}};
    for (const auto &s : start) {
        enemypos[enemycount][0] = s[0];
        enemypos[enemycount][1] = s[1];
        enemycount++;
    }
    GameLogic();
    const int want[][2] = {{95, 0}, {195, 0}, {295, 20}};
    ASSERT_EQ(enemycount, 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(enemypos[i][0], want[i][0]) << "entry " << i;
        EXPECT_EQ(enemypos[i][1], want[i][1]) << "entry " << i;
    }
}

TEST_F(Play, CollisionNeedsOnePixelOfOverlap)
{
    struct Case {
        int dx, dy; // obstacle position relative to the craft after the move
        bool hit;
    };
    // The edges of the hit ranges, -15 to 29 across and -15 to 18 down, fit a 30-by-19 craft
    // against a 16-by-16 obstacle, one shared pixel counting as a hit.
    const Case cases[] = {
        {0, 0, true},   {-15, 0, true},  {-16, 0, false},   {29, 0, true},  {30, 0, false},
        {0, -15, true}, {0, -16, false}, {0, 18, true},     {0, 19, false}, {-15, -15, true},
        {29, 18, true}, {30, 19, false}, {-16, -16, false}, {12, 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "obstacle at +" << c.dx << ", +" << c.dy);
        danger = false;
        enemycount = 0;
        playerx = 200;
        playery = 171;
        PlaceEnemy(200 + c.dx, 171 + c.dy);
        GameLogic();
        EXPECT_EQ(danger, c.hit);
    }
}

TEST_F(Play, ObstaclesOutOfSightNeverHit)
{
    playerx = 100;
    playery = 341;
    PlaceEnemy(100, 360);
    GameLogic();
    playery = -4;
    PlaceEnemy(100, -20);
    GameLogic();
    EXPECT_FALSE(danger);
}

TEST_F(Play, CrashedPictureStandsStillWhileSpawnsPileUpToTheCap)
{
    InitGame();
    PlaceEnemy(300, 50); // already in the picture when the craft dies
    danger = true;
    Ticks(1500); // some 330 rows fall due
    EXPECT_EQ(enemycount, maxenemies);
    // The obstacle already in the picture keeps its stored 305 while crashed: nothing moves.
    EXPECT_EQ(enemypos[0][0], 305);
    for (int i = 1; i < enemycount; i++)
        ASSERT_EQ(enemypos[i][0], 480) << "entry " << i;
    EXPECT_GT(enemytimingspos, maxenemies) << "dropped rows are consumed all the same";

    // After 1500 crashed ticks the wait is over, so one tick with Space restarts and clears the
    // obstacles.
    key[KEY_SPACE] = 1;
    GameLogic();
    EXPECT_EQ(enemycount, 0);
}

TEST_F(Play, PatternWrapsAfter3634Ticks)
{
    InitGame();
    danger = true;         // nothing moves or hits, the spawner goes on
    dangertimer = -100000; // and Space would not count
    Ticks(3633);
    // 3633 ticks after InitGame the spawner stands at the last row; the 3634th wraps it to row 0
    // and sets gametimer back to -1, as a restart does.
    EXPECT_EQ(enemytimingspos, ENEMYTIMINGCOUNT - 1);
    Ticks(1);
    EXPECT_EQ(enemytimingspos, 0);
    EXPECT_EQ(gametimer, -1);
    Ticks(5);
    EXPECT_EQ(enemytimingspos, 0);
    Ticks(1);
    // Six ticks after the wrap the first group spawns and consumes three rows together, the three
    // obstacles of the first-group test.
    EXPECT_EQ(enemytimingspos, 3);
}

TEST_F(Play, NothingChangesAfterTheVideoEnded)
{
    struct Case {
        GameState state;
        bool crashed;
    };
    for (Case c : {Case{gs_opening, false}, Case{gs_title, false}, Case{gs_playing, false},
                   Case{gs_playing, true}}) {
        // state times 2 plus crashed gives each case its own trace number.
        SCOPED_TRACE(c.state * 2 + c.crashed);
        gamestate = c.state;
        openingtimer = 149;
        enemytimingspos = 0;
        gametimer = 4;
        danger = c.crashed;
        dangertimer = 150;
        enemycount = 0;
        PlaceEnemy(100, 100);
        key[KEY_SPACE] = 1;
        HoldKeys(false, true, false, true);
        // With gameover set, ten ticks of Space, Down and Right must change no state, move nothing
        // and play nothing, in every state and crashed or not.
        gameover = true;
        sndcalls.clear();
        Ticks(10);
        EXPECT_EQ(gamestate, c.state);
        EXPECT_EQ(openingtimer, 149);
        EXPECT_EQ(enemytimingspos, 0);
        EXPECT_EQ(gametimer, 4);
        EXPECT_EQ(danger, c.crashed);
        EXPECT_EQ(dangertimer, 150);
        EXPECT_EQ(enemycount, 1);
        EXPECT_EQ(enemypos[0][0], 105);
        EXPECT_EQ(playerx, 0);
        EXPECT_EQ(playery, 171);
        EXPECT_TRUE(SndPlayedPaths().empty());
        gameover = false;
    }
}
