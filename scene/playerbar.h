// The video clock and the player bar under the video picture.
#pragma once

extern int gamet;          // ticks counted while the video runs; every 30th is a video second
extern int cursecs;        // clock seconds, 0-59 (60 inside a video second before the wrap)
extern int curmins;        // clock minutes, 0-2
extern int progressbarpos; // played position, 0-130, one step per video second
extern int curloaded;      // loaded position, 0-130, two steps per tick
extern int loadedcolour;   // fill colour of the loaded part of the bar
extern int playedcolour;   // fill colour of the played part of the bar

// Makes the two fill colours for the colour depth in force. Called by start-up.
void MakeBarColours();

// Tick step 1: the loaded fill grows and the bar is redrawn. Called by DoLogic.
void GrowLoaded();

// Tick step 4 while the video runs: counts the tick; true when it is a video second.
// Called by DoLogic.
bool CountVideoTick();

// Video-second steps 1, 6 and 7. Called by DoLogic.
void AdvanceClock();
void ClampPlayed();
void WrapMinute();

// Paints the player bar into the back buffer. Called by DoLogic, the cursor travels,
// HideAd, HideIM and the start-button travel.
void DrawProgressBar();
