// Drawing the mini-game into the video picture.
#pragma once

// Frame step 1: the opening card, the title card or the play picture. Called by DrawEverything.
void DrawGame();
