// "Dial-up dawn": the calm tune of the opening and title cards, in C major at 93.75 beats a
// minute, 8 bars, 20.5 s.
#include "tools/music/songs.h"

constexpr int INTROCHANNELS = 6;
constexpr int INTROBARS = 8;

constexpr Track introtracks[] = {
    {TRACK_NOTES, INS_BELL, 42},  // 0 melody
    {TRACK_NOTES, INS_PAD, 40},   // 1 chord, lowest voice
    {TRACK_NOTES, INS_PAD, 40},   // 2 chord, middle voice
    {TRACK_NOTES, INS_PAD, 40},   // 3 chord, top voice
    {TRACK_NOTES, INS_BASS, 36},  // 4 bass
    {TRACK_NOTES, INS_PLUCK, 32}, // 5 broken chords in eighths
};

constexpr const char *REST = "";
constexpr const char *RIPPLE_CMAJ7 = "C-4 . G-4 . B-4 . E-5 . B-4 . G-4 . E-4 . G-4 .";
constexpr const char *RIPPLE_FMAJ7 = "F-3 . C-4 . E-4 . A-4 . E-4 . C-4 . A-3 . C-4 .";
constexpr const char *BASS_C = "C-3 . . . . . . . G-2 . . . . . . .";

// The pads hold their notes across bars and only move where the chord does. In the last bar
// every held note is let go two ticks into the last row, to be silent when the loop comes round.
constexpr Bar introbars[] = {
    // Cmaj7 Am7 Fmaj7 Gsus4-G
    {{"G-5 . . . . . E-5 . D-5 . . . C-5 . . .", "E-4 . . . . . . . . . . . . . . .",
      "G-4 . . . . . . . . . . . . . . .", "B-4 . . . . . . . . . . . . . . .", BASS_C,
      RIPPLE_CMAJ7}},
    {{"E-5 . . . . . . . A-4 . . . C-5 . . .", REST, REST, "C-5 . . . . . . . . . . . . . . .",
      "A-2 . . . . . . . E-2 . . . . . . .", "A-3 . E-4 . G-4 . C-5 . G-4 . E-4 . C-4 . E-4 ."}},
    {{"A-5 . . . . . G-5 . E-5 . . . C-5 . . .", REST, "A-4 . . . . . . . . . . . . . . .", REST,
      "F-2 . . . . . . . C-3 . . . . . . .", RIPPLE_FMAJ7}},
    {{"D-5 . . . . . . . . . . . B-4 . . .", "D-4 . . . . . . . . . . . . . . .",
      "G-4 . . . . . . . . . . . . . . .", "C-5 . . . . . . . B-4 . . . . . . .",
      "G-2 . . . . . . . . . . . . . . .", "G-3 . D-4 . G-4 . C-5 . B-4 . G-4 . D-4 . B-3 ."}},
    // Cmaj7 Em7 Fmaj7 G, and everything let go before the loop
    {{"G-5 . . . . . E-5 . G-5 . . . C-6 . . .", "E-4 . . . . . . . . . . . . . . .", REST, REST,
      BASS_C, RIPPLE_CMAJ7}},
    {{"B-5 . . . . . . . G-5 . . . E-5 . . .", "D-4 . . . . . . . . . . . . . . .", REST, REST,
      "E-2 . . . . . . . B-2 . . . . . . .", "E-3 . B-3 . D-4 . G-4 . D-4 . B-3 . G-3 . B-3 ."}},
    {{"A-5 . . . G-5 . . . E-5 . . . C-5 . . .", "E-4 . . . . . . . . . . . . . . .",
      "A-4 . . . . . . . . . . . . . . .", "C-5 . . . . . . . . . . . . . . .",
      "F-2 . . . . . . . A-2 . . . . . . .", RIPPLE_FMAJ7}},
    {{"D-5 . . . . . . . B-4 . . . B-5 . . .", "D-4 . . . . . . . . . . . . . . ==@2",
      "G-4 . . . . . . . . . . . . . . ==@2", "B-4 . . . . . . . . . . . . . . ==@2",
      "G-2 . . . . . . . D-3 . . . . . . ==@2", "G-3 . D-4 . G-4 . B-4 . D-5 . B-4 . G-4 . D-4 ."}},
};
static_assert(sizeof(introtracks) / sizeof(introtracks[0]) == INTROCHANNELS, "a track a channel");
static_assert(sizeof(introbars) / sizeof(introbars[0]) == INTROBARS, "bar count");
static_assert(BarsAreWhole(introbars, INTROBARS, introtracks, INTROCHANNELS), "every line one bar");

// A row is a sixteenth of 8 ticks of 20 ms, near the tick of the other songs, which the
// envelopes are timed in.
const Song introsong = {
    "intro.xm", "Dial-up dawn", 125, 8, 2, INTROCHANNELS, introtracks, introbars, INTROBARS,
};
