// "Racing line": the driving tune of play, in A minor at 150 beats a minute, 24 bars, 38.4 s.
#include "tools/music/songs.h"

constexpr int PLAYCHANNELS = 8;
constexpr int PLAYBARS = 24;

constexpr Track playtracks[] = {
    {TRACK_NOTES, INS_LEAD, 52}, // 0 melody
    {TRACK_NOTES, INS_ARP, 32},  // 1 chords, arpeggiated
    {TRACK_NOTES, INS_BASS, 60}, // 2 bass
    {TRACK_NOTES, INS_SOFT, 40}, // 3 harmony under the melody
    {TRACK_DRUMS, INS_KICK, 64}, // 4 kick
    {TRACK_DRUMS, INS_KICK, 64}, // 5 snare
    {TRACK_DRUMS, INS_KICK, 64}, // 6 hats
    {TRACK_DRUMS, INS_KICK, 64}, // 7 crash, on its own so that it rings on under the hats
};

// Chords, arpeggiated and struck again on every eighth; close voicings around A-3.
constexpr const char *ARP_AM = "A-3a37 ~ + ~ + ~ + ~ + ~ + ~ + ~ + ~";
constexpr const char *ARP_F = "A-3a38 ~ + ~ + ~ + ~ + ~ + ~ + ~ + ~";
constexpr const char *ARP_C = "G-3a59 ~ + ~ + ~ + ~ + ~ + ~ + ~ + ~";
constexpr const char *ARP_G = "G-3a47 ~ + ~ + ~ + ~ + ~ + ~ + ~ + ~";
constexpr const char *ARP_E = "G#3a38 ~ + ~ + ~ + ~ + ~ + ~ + ~ + ~";
constexpr const char *ARP_DM = "A-3a58 ~ + ~ + ~ + ~ + ~ + ~ + ~ + ~";
constexpr const char *ARP_EM = "G-3a49 ~ + ~ + ~ + ~ + ~ + ~ + ~ + ~";
constexpr const char *ARP_END = "G#3a38 ~ + ~ + ~ + ~ + ~ + ~ + ~ + ==";

// Bass: the root jumping octaves in eighths, then a galloping drive for the climb.
constexpr const char *BASS_A = "A-2 . A-3 . A-2 . A-3 . A-2 . A-3 . A-2 . A-3 .";
constexpr const char *BASS_F = "F-2 . F-3 . F-2 . F-3 . F-2 . F-3 . F-2 . F-3 .";
constexpr const char *BASS_C = "C-2 . C-3 . C-2 . C-3 . C-2 . C-3 . C-2 . C-3 .";
constexpr const char *BASS_G = "G-2 . G-3 . G-2 . G-3 . G-2 . G-3 . G-2 . G-3 .";
constexpr const char *BASS_E = "E-2 . E-3 . E-2 . E-3 . E-2 . E-3 . E-2 . E-3 .";
constexpr const char *BASS_D = "D-2 . D-3 . D-2 . D-3 . D-2 . D-3 . D-2 . D-3 .";
constexpr const char *DRIVE_F = "F-2 . F-2 F-3 F-2 . F-2 F-3 F-2 . F-2 F-3 F-2 . F-2 F-3";
constexpr const char *DRIVE_G = "G-2 . G-2 G-3 G-2 . G-2 G-3 G-2 . G-2 G-3 G-2 . G-2 G-3";
constexpr const char *DRIVE_E = "E-2 . E-2 E-3 E-2 . E-2 E-3 E-2 . E-2 E-3 E-2 . E-2 E-3";
constexpr const char *DRIVE_A = "A-2 . A-2 A-3 A-2 . A-2 A-3 A-2 . A-2 A-3 A-2 . A-2 A-3";
constexpr const char *BASS_END = "E-2 . E-3 . E-2 . E-3 . D-3 . C-3 . B-2 . . ==";

// Drums.
constexpr const char *KICK = "K.......K.K.....";
constexpr const char *KICK_DRIVE = "K......KK.....K.";
constexpr const char *SNARE = "....S.......S...";
constexpr const char *SNARE_GHOST = "....S.......S..s";
constexpr const char *SNARE_FILL = "....S.......SSSS";
constexpr const char *SNARE_END = "....S...S.S.SS..";
constexpr const char *HATS = "H.h.H.h.H.h.H.h.";
constexpr const char *HATS_OPEN = "H.h.O.h.H.h.O.h.";
constexpr const char *HATS_16 = "HhHhHhHhHhHhHhHh";
constexpr const char *HATS_END = "H.h.H.h.H.h.HhHh";
constexpr const char *CRASH = "C...............";
constexpr const char *REST = "";

constexpr Bar playbars[] = {
    // The hook, twice: Am F C G | Am F C E
    {{"E-5 . E-5 D-5 E-5 . G-5 . E-5 . D-5 . C-5 . D-5 .", ARP_AM, BASS_A, REST, KICK, SNARE, HATS,
      CRASH}},
    {{"C-5 . C-5 B-4 C-5 . F-5 . E-5 . . . C-5 . . .", ARP_F, BASS_F, REST, KICK, SNARE, HATS,
      REST}},
    {{"G-4 . C-5 . E-5 . G-5 . A-5 . G-5 . E-5 . C-5 .", ARP_C, BASS_C, REST, KICK, SNARE, HATS,
      REST}},
    {{"D-5 . . D-5 B-4 . G-4 . B-4 . D-5 . F-5 . D-5 .", ARP_G, BASS_G, REST, KICK, SNARE_GHOST,
      HATS, REST}},
    {{"E-5 . E-5 D-5 E-5 . A-5 . G-5 . E-5 . D-5 . E-5 .", ARP_AM, BASS_A,
      "C-5 . . . . . . . . . . . . . . .", KICK, SNARE, HATS, CRASH}},
    {{"F-5 . E-5 D-5 C-5 . A-4 . C-5 . . . F-5 . . .", ARP_F, BASS_F,
      "A-4 . . . . . . . . . . . . . . .", KICK, SNARE, HATS, REST}},
    {{"E-5 . G-5 . C-6 . . . B-5 . G-5 . E-5 . G-5 .", ARP_C, BASS_C,
      "G-4 . . . . . . . . . . . . . . .", KICK, SNARE, HATS, REST}},
    {{"G#5 . . . E-5 . B-4 . G#4 . B-4 . E-5 . == .", ARP_E, BASS_E,
      "G#4 . . . . . . . B-4 . . . . . == .", KICK, SNARE_FILL, HATS, REST}},

    // The song: longer notes over Dm G C Am | Dm E Am E
    {{"A-5 . . . . . G-5 . F-5 . . . E-5 . D-5 .", ARP_DM, BASS_D,
      "F-4 . . . . . . . A-4 . . . . . . .", KICK, SNARE, HATS_OPEN, CRASH}},
    {{"D-5 . . . . . B-4 . G-4 . . . B-4 . D-5 .", ARP_G, BASS_G,
      "G-4 . . . . . . . B-4 . . . . . . .", KICK, SNARE, HATS_OPEN, REST}},
    {{"E-5 . . . . . D-5 . C-5 . . . E-5 . G-5 .", ARP_C, BASS_C,
      "G-4 . . . . . . . E-4 . . . . . . .", KICK, SNARE, HATS_OPEN, REST}},
    {{"A-5 . . . . . . . G-5 . A-5 . C-6 . . .", ARP_AM, BASS_A,
      "A-4 . . . . . . . C-5 . . . . . . .", KICK, SNARE_GHOST, HATS_OPEN, REST}},
    {{"D-6 . . . . . C-6 . A-5 . . . F-5 . A-5 .", ARP_DM, BASS_D,
      "F-4 . . . . . . . A-4 . . . . . . .", KICK, SNARE, HATS_OPEN, REST}},
    {{"G#5 . . . . . B-5 . E-5 . . . G#5 . B-5 .", ARP_E, BASS_E,
      "G#4 . . . . . . . B-4 . . . . . . .", KICK, SNARE, HATS_OPEN, REST}},
    {{"C-6 . . . B-5 . A-5 . E-5 . . . C-5 . E-5 .", ARP_AM, BASS_A,
      "A-4 . . . . . . . E-4 . . . . . . .", KICK, SNARE, HATS_OPEN, REST}},
    {{"B-4 . . . D-5 . E-5 . G#5 . . . B-5 . . ==", ARP_E, BASS_E,
      "G#4 . . . . . . . . . . . . . . ==", KICK, SNARE_FILL, HATS, REST}},

    // The climb: a syncopated riff in thirds over F G Em Am, then F G E E and home
    {{"A-5 . . A-5 . . A-5 . C-6 . A-5 . G-5 . F-5 .", ARP_F, DRIVE_F,
      "F-5 . . F-5 . . F-5 . A-5 . F-5 . E-5 . D-5 .", KICK_DRIVE, SNARE, HATS_16, CRASH}},
    {{"G-5 . . G-5 . . G-5 . B-5 . G-5 . F-5 . D-5 .", ARP_G, DRIVE_G,
      "D-5 . . D-5 . . D-5 . G-5 . D-5 . D-5 . B-4 .", KICK_DRIVE, SNARE, HATS_16, REST}},
    {{"E-5 . . E-5 . . E-5 . G-5 . B-5 . E-6 . . .", ARP_EM, DRIVE_E,
      "B-4 . . B-4 . . B-4 . E-5 . G-5 . B-5 . . .", KICK_DRIVE, SNARE, HATS_16, REST}},
    {{"C-6 . . B-5 . . A-5 . E-5 . . . A-5 . . .", ARP_AM, DRIVE_A,
      "A-5 . . G-5 . . E-5 . C-5 . . . E-5 . . .", KICK_DRIVE, SNARE_FILL, HATS_16, REST}},
    {{"F-5 . A-5 . C-6 . A-5 . F-5 . A-5 . C-6 . F-6 .", ARP_F, DRIVE_F,
      "A-4 . . . . . . . C-5 . . . . . . .", KICK_DRIVE, SNARE, HATS_16, CRASH}},
    {{"G-5 . B-5 . D-6 . B-5 . G-5 . B-5 . D-6 . G-6 .", ARP_G, DRIVE_G,
      "B-4 . . . . . . . D-5 . . . . . . .", KICK_DRIVE, SNARE, HATS_16, REST}},
    {{"G#5 . . . B-5 . . . E-6 . . . . . . .", ARP_E, DRIVE_E,
      "G#4 . . . . . . . B-4 . . . . . . .", KICK_DRIVE, SNARE, HATS_16, REST}},
    // Everything is let go before the end, so the loop starts again from silence; the pickup
    // B-4 leads back into the hook.
    {{"D-6 . C-6 . B-5 . G#5 . == . . . B-4 . . ==", ARP_END, BASS_END,
      "G#4 . . . . . . . == . . . . . . .", KICK, SNARE_END, HATS_END, REST}},
};
static_assert(sizeof(playtracks) / sizeof(playtracks[0]) == PLAYCHANNELS, "a track a channel");
static_assert(sizeof(playbars) / sizeof(playbars[0]) == PLAYBARS, "bar count");
static_assert(BarsAreWhole(playbars, PLAYBARS, playtracks, PLAYCHANNELS), "every line one bar");

// A row is a sixteenth of 6 ticks of 16.7 ms.
const Song playsong = {
    "music.xm", "Racing line", 150, 6, 2, PLAYCHANNELS, playtracks, playbars, PLAYBARS,
};
