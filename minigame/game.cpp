// The racing mini-game's rules: cards, steering, spawning, collisions, crash and restart.
#include "minigame/game.h"

#include <allegro.h>

#include "audio/sound.h"
#include "base/layout.h"
#include "minigame/pattern.h"
#include "scene/endseq.h"
#include "scene/narration.h"
#include "scene/playerbar.h"

GameState gamestate = gs_opening; // state of the mini-game
int openingtimer = 0;             // ticks in the opening card, then again from 0 in the title card
int gamestarted = 0;              // clock second at which Space first started play
int playerx = 0;                  // video-area x of the craft's left edge
int playery = 171;                // video-area y of the craft's top edge
int enemypos[maxenemies][2];      // {x, y} of the live obstacles, oldest first
int enemycount = 0;               // number of live obstacles
bool danger = false;              // the craft is crashed and the crash sequence runs
int dangertimer = 0;              // ticks since the crash
bool diecount = false;            // the craft has crashed at least once since program start
int enemytimingspos = 0;          // next row of the pattern table
int gametimer = 0;                // ticks since the last spawn group, from -1

namespace
{

constexpr int OPENINGTICKS = 150;  // the opening card stays up 5 s
constexpr int TITLEWAIT = 150;     // Space is ignored for the first 5 s of the title card
constexpr int RESTARTWAIT = 150;   // and for the first 5 s after a crash
constexpr int DEADMUSICTICK = 101; // the mournful track starts a little over 3 s after a crash
constexpr int STARTX = 0;          // where the craft sits at every start
constexpr int STARTY = 171;
constexpr int ENEMYSPEED = 5;   // obstacles drift left as fast as the craft flies
constexpr int ENEMYGONEX = -16; // an obstacle left of this has scrolled out of the picture

// A step up needs y above the top stop, a step down or right a value at most the other stops.
// From the start (0, 171) the craft sits on y = 1 + 5k, so it can poke 4 rows above the picture,
// while its last steps down and right end exactly on the picture's bottom row (341 + 18 = 359)
// and right column (450 + 29 = 479).
constexpr int PLAYERTOPSTOP = 0;
constexpr int PLAYERBOTTOMSTOP = height - playerheight - 3;
constexpr int PLAYERRIGHTSTOP = width - playerwidth - 3;

constexpr int CRASHEFFECT = 0;
constexpr int STARTEFFECT = 1;
constexpr int PLAYMUSIC = 1;
constexpr int DEADMUSIC = 2;

void StartPlay()
{
    gamestarted = curmins * 60 + cursecs;
    gamestate = gs_playing;
    play_effect(STARTEFFECT);
    play_music(PLAYMUSIC);
}

// Spawns the group due this tick. A group is a row with a non-zero time and the time-0 rows
// after it; gametimer restarts from -1 so a time of T spawns T + 1 ticks after the last group.
void SpawnStep()
{
    gametimer++;
    const int *row = enemytimings[enemytimingspos];
    if (row[0] < 0) {
        enemytimingspos = 0;
        gametimer = -1;
        return;
    }
    if (row[0] != gametimer) return;
    addEnemy(row[1]);
    enemytimingspos++;
    while (enemytimings[enemytimingspos][0] == 0) {
        addEnemy(enemytimings[enemytimingspos][1]);
        enemytimingspos++;
    }
    gametimer = -1;
}

// Each test sees the position the one before it left, so opposite keys cancel except at a stop.
void Steer()
{
    if (key[KEY_UP] && playery > PLAYERTOPSTOP) playery -= pvel;
    if (key[KEY_DOWN] && playery <= PLAYERBOTTOMSTOP) playery += pvel;
    if ((key[KEY_RIGHT] || kittymode) && playerx <= PLAYERRIGHTSTOP) playerx += pvel;
    if (key[KEY_LEFT] && !kittymode && playerx > 0) playerx -= pvel;
}

// Strict on both sides: boxes that share only an edge do not touch.
bool HitsPlayer(int x, int y)
{
    const bool acrossx = (playerx < x + drodwidth && x + drodwidth < playerx + playerwidth) ||
                         (playerx < x && x < playerx + playerwidth);
    const bool acrossy = (playery < y + drodheight && y + drodheight < playery + playerheight) ||
                         (playery < y && y < playery + playerheight);
    return acrossx && acrossy;
}

void Crash()
{
    danger = true;
    diecount = true;
    dangertimer = 0;
    stop_music();
    play_effect(CRASHEFFECT);
    CrashLine();
}

void RemoveEnemy(int i)
{
    for (int j = i; j < enemycount - 1; j++) {
        enemypos[j][0] = enemypos[j + 1][0];
        enemypos[j][1] = enemypos[j + 1][1];
    }
    enemycount--;
}

// Every obstacle moves and is tested even after a hit, so two hits crash twice.
void MoveEnemies()
{
    int i = 0;
    while (i < enemycount) {
        enemypos[i][0] -= ENEMYSPEED;
        if (enemypos[i][0] < ENEMYGONEX) {
            RemoveEnemy(i); // the next entry slid into i and has not moved yet
            continue;
        }
        if (HitsPlayer(enemypos[i][0], enemypos[i][1])) Crash();
        i++;
    }
}

// The picture stands still around the spinning craft until Space is allowed again.
void CrashedStep()
{
    dangertimer++;
    if (dangertimer == DEADMUSICTICK) play_music(DEADMUSIC);
    if (dangertimer > RESTARTWAIT && key[KEY_SPACE]) InitGame();
}

} // namespace

void GameLogic()
{
    if (gameover) return;
    switch (gamestate) {
    case gs_opening:
        if (++openingtimer == OPENINGTICKS) {
            openingtimer = 0;
            gamestate = gs_title;
        }
        break;
    case gs_title:
        if (++openingtimer > TITLEWAIT && key[KEY_SPACE]) StartPlay();
        break;
    case gs_playing:
        SpawnStep();
        if (danger) {
            CrashedStep();
        } else {
            Steer();
            MoveEnemies();
        }
        break;
    }
}

void addEnemy(int y)
{
    if (enemycount >= maxenemies) return;
    enemypos[enemycount][0] = width;
    enemypos[enemycount][1] = y;
    enemycount++;
}

void InitGame()
{
    enemytimingspos = 0;
    enemycount = 0;
    playerx = STARTX;
    playery = STARTY;
    gametimer = -1;
    dangertimer = 0;
    danger = false;
    play_music(PLAYMUSIC);
    BackInLine();
}
