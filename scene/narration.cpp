// The narrator's script: cues timed from the start of play, the gag, the closing lines.
#include "scene/narration.h"
const int soundcues[1][2] = {{203, 0}};
int cuepos;
bool finalwords, kittymode;
void CueStep() {}
void EndKittyMode() {}
void ClosingLines() {}
void CrashLine() {}
void BackInLine() {}
