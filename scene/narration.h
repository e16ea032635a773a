// The narrator's script: cues timed from the start of play, the gag, the closing lines.
#pragma once

extern const int soundcues[][2]; // cue table rows {elapsed seconds, clip}, sentinel last
extern int cuepos;               // next row of soundcues to consider
extern bool finalwords;          // a closing line has played
extern bool kittymode;           // the gag runs: the narrator drives the craft to the right

// Video-second steps 2, 4 and 5. Called by DoLogic.
void CueStep();
void EndKittyMode();
void ClosingLines();

// A crash line and a back-in line, unless narration is held back.
// Called by the mini-game at a crash and at a restart.
void CrashLine();
void BackInLine();
