// Drawing the mini-game into the video picture.
#include "minigame/draw.h"
void DrawGame() {}
