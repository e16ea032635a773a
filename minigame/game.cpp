// The racing mini-game's rules: cards, steering, spawning, collisions, crash and restart.
#include "minigame/game.h"
#include "shell/layout.h"
GameState gamestate = gs_opening;
int openingtimer, gamestarted, playerx, playery = 171, enemypos[maxenemies][2], enemycount;
bool danger, diecount;
int dangertimer, enemytimingspos, gametimer;
void GameLogic() {}
void addEnemy(int) {}
void InitGame() {}
