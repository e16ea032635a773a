// The fixed order of one logic tick, one video second and one frame.
#pragma once

// One logic tick. Called by the main loop once per pending tick.
void DoLogic();

// One frame, ending with the copy of what changed to the screen. Called by the main loop.
void DrawEverything();
