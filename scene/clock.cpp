// The video clock and the player bar under the video picture.
#include "scene/clock.h"
int gamet, cursecs, curmins, progressbarpos, curloaded, loadedcolour, playedcolour;
void MakeBarColours() {}
void GrowLoaded() {}
bool CountVideoTick() { return false; }
void AdvanceClock() {}
void ClampPlayed() {}
void WrapMinute() {}
void DrawProgressBar() {}
