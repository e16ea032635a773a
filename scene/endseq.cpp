// The end of the video: the cursor goes to the start button, the menu opens, the run ends.
#include "scene/endseq.h"
bool gameover, MovingMouseToStartButton;
int endtimer;
void EndOfVideo() {}
void StartButtonTravel() {}
void DrawStartMenu() {}
bool RunIsOver() { return endtimer > 29; }
