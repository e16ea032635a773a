// The narrator's script: cues timed from the start of play, the gag, the closing lines.
#include "scene/narration.h"

#include <cstdlib>

#include "audio/sound.h"
#include "base/layout.h"
#include "minigame/game.h"
#include "scene/playerbar.h"

// Each row: seconds of play since the first Space, and the clip that starts one second later.
const int soundcues[CUECOUNT][2] = {
    // The first minute of play
    {0, 1},
    {6, 3},
    {12, 2},
    {16, 6},
    {24, 8}, // the narrator takes the wheel
    {30, 9},
    {37, 10},
    {43, 11},
    {50, 12},
    // The second minute
    {60, 13},
    {67, 18},
    {83, 19},
    {90, 20},
    {96, 21},
    // Sentinel: play never lasts this long, so the scan stops here
    {203, 0},
};
static_assert(sizeof soundcues / sizeof soundcues[0] == CUECOUNT, "one row per cue");

int cuepos = 0;          // next row of soundcues to consider
bool finalwords = false; // a closing line has played
bool kittymode = false;  // the gag runs: the narrator drives the craft to the right

namespace
{

constexpr int KITTYCLIP = 8;      // the cue that starts the gag
constexpr int KITTYEND = 30;      // seconds of play at which the gag ends
constexpr int NOCRASHCLIP = 16;   // 1:59, the player never crashed
constexpr int LATESTARTCLIP = 14; // 2:02, play began at 0:20 or later
constexpr int CRASHEDCLIP = 15;   // 2:02, began early and crashed
constexpr int LATESTART = 19;     // last clock second of an early start

// Seconds of play since the first start. Within the second that completes a minute the
// clock reads 60 seconds of the old minute, which gives the same count as after the wrap.
int Elapsed()
{
    return curmins * 60 + cursecs - gamestarted;
}

bool NarrationHeld()
{
    return finalwords || kittymode;
}

} // namespace

void CueStep()
{
    if (gamestate != gs_playing) return;
    const int due = Elapsed() - 1;
    // Cues that fell due while narration was held back are dropped, not delayed.
    while (soundcues[cuepos][0] < due)
        cuepos++;
    if (soundcues[cuepos][0] != due || danger || NarrationHeld()) return;
    const int clip = soundcues[cuepos][1];
    play_narration(clip);
    if (clip == KITTYCLIP) kittymode = true;
    cuepos++;
}

void EndKittyMode()
{
    if (kittymode && Elapsed() == KITTYEND) kittymode = false;
}

void ClosingLines()
{
    if (curmins == 1 && cursecs == 59) {
        if (!diecount) {
            play_narration(NOCRASHCLIP);
            finalwords = true;
        }
    } else if (curmins == 2 && cursecs == 2) {
        if (gamestarted > LATESTART) {
            play_narration(LATESTARTCLIP);
            finalwords = true;
        } else if (diecount) {
            play_narration(CRASHEDCLIP);
            finalwords = true;
        }
    }
}

void CrashLine()
{
    if (!NarrationHeld()) play_narration(DIEOFFSET + rand() % DIECOUNT);
}

void BackInLine()
{
    if (!NarrationHeld()) play_narration(RESTARTOFFSET + rand() % RESTARTCOUNT);
}
