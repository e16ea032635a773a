// Captions: the narrator's line at the foot of the video picture while its clip plays.
#pragma once

#include "audio/sound.h"
#include "base/layout.h"

// Each narration clip's line as spoken, made by the build from tools/narration/lines.txt.
extern const char *const captiontext[NARRATIONCOUNT];

extern bool captions; // captions are shown; the player's choice for this run, off at start

// The band: at most two lines of the 8x8 font, centred across the foot of the video picture.
constexpr int CAPTIONLINES = 2;
constexpr int CAPTIONCHARWIDTH = 8; // the font's cell
constexpr int CAPTIONPADX = 8;      // the text keeps this far from the picture's sides
constexpr int CAPTIONPADY = 4;      // and from the band's top and bottom
constexpr int CAPTIONLINEGAP = 2;   // rows between two lines
constexpr int CAPTIONLINEHEIGHT = 8 + CAPTIONLINEGAP;
constexpr int CAPTIONCOLUMNS = (width - 2 * CAPTIONPADX) / CAPTIONCHARWIDTH;

// The band's height for a caption of `lines` lines; it sits on the picture's bottom edge.
constexpr int CaptionBandHeight(int lines)
{
    return 2 * CAPTIONPADY + lines * CAPTIONLINEHEIGHT - CAPTIONLINEGAP;
}
constexpr int CAPTIONMAXHEIGHT = CaptionBandHeight(CAPTIONLINES);

// Turns captions on or off, or the other way, from the next frame. Called by a web page's
// captions button and its request for captions from the start; C toggles them in CaptionTick.
void SetCaptions(bool on);
void ToggleCaptions();

// Tick step 6, after the mini-game's tick, which may start a clip: the C key, and the caption
// following the narration, counted in logic ticks. Called by DoLogic.
void CaptionTick();

// Frame step 1b, over the video picture and under every window. Called by DrawEverything.
void DrawCaption();

// A line of a caption: where it starts in the clip's text, and its characters.
struct CaptionLine {
    int start = 0;
    int length = 0;
};

// The most lines a caption wraps into, shown CAPTIONLINES at a time; the rest of a longer text
// would not be shown.
constexpr int CAPTIONMAXLINES = 8;

// Word-wraps `text` into lines of whole words, as even as the fewest lines of at most
// CAPTIONCOLUMNS allow; a word too long for a line is cut. Returns how many lines.
// Called by the captions and their tests.
int CaptionWrap(const char *text, CaptionLine lines[CAPTIONMAXLINES]);
