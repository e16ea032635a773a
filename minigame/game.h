// The racing mini-game's rules: cards, steering, spawning, collisions, crash and restart.
#pragma once

enum GameState { gs_opening = 0, gs_title = 1, gs_playing = 2 };

extern GameState gamestate; // state of the mini-game
extern int openingtimer;    // ticks in the opening card, then again from 0 in the title card
extern int gamestarted;     // clock second at which Space first started play
extern int playerx;         // video-area x of the craft's left edge
extern int playery;         // video-area y of the craft's top edge
extern int enemypos[][2];   // {x, y} of the live obstacles, oldest first
extern int enemycount;      // number of live obstacles
extern bool danger;         // the craft is crashed and the crash sequence runs
extern int dangertimer;     // ticks since the crash
extern bool diecount;       // the craft has crashed at least once since program start
extern int enemytimingspos; // next row of the pattern table
extern int gametimer;       // ticks since the last spawn group, from -1

// One mini-game tick. Called by DoLogic as its last step.
void GameLogic();

// Stores a new obstacle at the right edge unless the array is full. Called by GameLogic.
void addEnemy(int y);

// The restart after a crash. Called by GameLogic.
void InitGame();
