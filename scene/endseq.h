// The end of the video: the cursor goes to the start button, the menu opens, the run ends.
#pragma once

extern bool gameover;                 // the video has ended
extern bool MovingMouseToStartButton; // the cursor is travelling to the start button
extern int endtimer;                  // frames drawn with the start menu open

// Video-second step 8: at 2:10 the video ends and all sound stops. Called by DoLogic.
void EndOfVideo();

// Tick step 4 after the video ended: the start-button travel. Called by DoLogic.
void StartButtonTravel();

// Frame step 4: the start menu. Called by DrawEverything.
void DrawStartMenu();

// True once the menu has been shown for its 30 frames. Called by the main loop.
bool RunIsOver();
