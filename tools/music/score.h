// Songs as we write them, bar by bar in a tracker-like notation, and their making into modules.
//
// A bar holds one line per channel, ROWSPERBAR rows of sixteenth notes. A line of a note track
// is a list of tokens, one per row, apart by spaces:
//   .        nothing new: a held note goes on sounding
//   C-4 F#5  a note (names with - or #, octaves 0 to 7) on the track's instrument, followed
//            optionally by vNN, a volume 0..64 instead of the track's, and aXY, an arpeggio
//            through the note, +X and +Y semitones (hex digits), as in A-3a37 for A minor
//   ==       key off: the held note fades out through its instrument's release
//   ==@N     key off at tick N of the row rather than at its start
//   +        the previous note again, with its volume and arpeggio
//   ~        the previous arpeggio goes on over the held note, with no new note
//   |        ignored: a visual aid, not a row
// A line of a drum track has one character a row, spaces and | ignored: . for nothing, or a
// symbol of the drum kit (score.cpp). An empty line is a bar of rests.
#pragma once

#include "tools/music/instruments.h"
#include "tools/music/xm.h"

constexpr int MAXCHANNELS = 8;
constexpr int ROWSPERBAR = 16; // every song counts sixteenth notes, four beats to the bar

enum TrackKind { TRACK_NOTES, TRACK_DRUMS };

// What one channel plays: notes on one instrument, or the drum kit.
struct Track {
    TrackKind kind;
    InstrumentId instrument; // of a note track
    int volume;              // 0..64: of a note without its own; scales a drum track's hits
};

// One bar: a line for each channel of the song, in the notation above.
struct Bar {
    const char *line[MAXCHANNELS];
};

struct Song {
    const char *file;  // its file name in sound/
    const char *title; // the module's name
    int bpm, speed;    // tempo: a row lasts speed ticks of 2.5 / bpm seconds
    int barsperpattern;
    int channels;
    const Track *tracks; // one per channel
    const Bar *bars;     // the whole song, played once through and then again from bar 0
    int barcount;
};

// Rows in one line of the notation; 0 for an empty line. Songs check their bars with it at
// compile time.
constexpr int CountRows(const char *line, TrackKind kind)
{
    int rows = 0;
    bool intoken = false;
    for (const char *c = line; *c; c++) {
        bool space = *c == ' ' || *c == '|';
        if (kind == TRACK_DRUMS)
            rows += space ? 0 : 1;
        else if (!space && !intoken)
            rows++;
        intoken = !space;
    }
    return rows;
}

// True when every line of every bar is empty or a whole bar long.
constexpr bool BarsAreWhole(const Bar *bars, int barcount, const Track *tracks, int channels)
{
    for (int b = 0; b < barcount; b++)
        for (int c = 0; c < channels; c++) {
            int rows = bars[b].line[c] ? CountRows(bars[b].line[c], tracks[c].kind) : 0;
            if (rows != 0 && rows != ROWSPERBAR) return false;
        }
    return true;
}

// The module of `song`, with the instruments it uses. A mistake in the score, or a note that
// would still sound when the song ends and so would not loop cleanly, is printed on stderr
// with its place and makes it return false.
// Called by musicgen's main.
bool BuildModule(const Song &song, XmModule *out);
