// "Game over, man": the slow, sad tune after a crash, in D minor at 68 beats a minute,
// 4 bars, 14.1 s.
#include "tools/music/songs.h"

constexpr int DEADCHANNELS = 6;
constexpr int DEADBARS = 4;

constexpr Track deadtracks[] = {
    {TRACK_NOTES, INS_SOFT, 60}, // 0 melody
    {TRACK_NOTES, INS_PAD, 36},  // 1 chord, lowest voice
    {TRACK_NOTES, INS_PAD, 36},  // 2 chord, middle voice
    {TRACK_NOTES, INS_PAD, 36},  // 3 chord, top voice
    {TRACK_NOTES, INS_BASS, 50}, // 4 bass
    {TRACK_NOTES, INS_BELL, 44}, // 5 a bell tolling on the downbeat
};

constexpr const char *REST = "";
constexpr const char *TOLL = "D-4 . . . . . . . . . . . . . . .";

// Dm Bb Gm A, falling back into Dm as the loop starts again.
constexpr Bar deadbars[] = {
    {{"A-4 . . . . . . . F-4 . . . E-4 . D-4 .", "D-4 . . . . . . . . . . . . . . .",
      "F-4 . . . . . . . . . . . . . . .", "A-4 . . . . . . . . . . . . . . .",
      "D-3 . . . . . . . . . . . . . . .", TOLL}},
    {{"D-5 . . . . . . . C-5 . . . A#4 . . .", REST, REST, "A#4 . . . . . . . . . . . . . . .",
      "A#2 . . . . . . . . . . . . . . .", TOLL}},
    {{"A#4 . . . . . A-4 . G-4 . . . . . A-4 .", REST, "G-4 . . . . . . . . . . . . . . .", REST,
      "G-2 . . . . . . . . . . . . . . .", TOLL}},
    {{"E-5 . . . C#5 . . . A-4 . . . E-4 . . ==@5", "C#4 . . . . . . . . . . . . . . ==@5",
      "E-4 . . . . . . . . . . . . . . ==@5", "A-4 . . . . . . . . . . . . . . ==@5",
      "A-2 . . . . . . . . . . . . . . ==@5", "C#4 . . . . . . . E-4 . . . . . . ."}},
};
static_assert(sizeof(deadtracks) / sizeof(deadtracks[0]) == DEADCHANNELS, "a track a channel");
static_assert(sizeof(deadbars) / sizeof(deadbars[0]) == DEADBARS, "bar count");
static_assert(BarsAreWhole(deadbars, DEADBARS, deadtracks, DEADCHANNELS), "every line one bar");

// A row is a sixteenth of 11 ticks of 20 ms, near the tick of the other songs, which the
// envelopes are timed in.
const Song deadsong = {
    "dead.xm", "Game over, man", 125, 11, 2, DEADCHANNELS, deadtracks, deadbars, DEADBARS,
};
