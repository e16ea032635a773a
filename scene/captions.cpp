// Captions: the narrator's line at the foot of the video picture while its clip plays.
#include "scene/captions.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/backbuf.h"

bool captions = false; // captions are shown; the player's choice for this run, off at start

namespace
{

constexpr uint32_t BANDLIGHT = 96; // of 256: the band keeps 3/8 of the picture's light

// The caption follows the narration whether or not it is shown, so that turning captions on
// shows the line being spoken.
int captionclip = -1; // the clip being spoken; -1 for none
int captionage;       // logic ticks since it started
int captionticks;     // its length in logic ticks
int startsseen;       // narration_starts when the captions last looked
bool ckeyheld;        // C was held at the last tick
FrameLayer band;      // what the band last painted

// What the band shows now.
struct Shown {
    int look = -1; // the clip and page, as the band's layer remembers them; -1: no band
    int count = 0; // lines
    CaptionLine lines[CAPTIONLINES];
};

// The next line of `text` from `pos`, at most `columns` wide: as many whole words as fit, a
// word too long for any line cut where the line ends. Returns where the line after it may
// start, or -1 at the end.
int NextLine(const char *text, int pos, int columns, CaptionLine *line)
{
    while (text[pos] == ' ')
        pos++;
    if (!text[pos]) return -1;
    int length = (int)strlen(text + pos);
    if (length > columns) {
        int cut = columns; // a space here ends a line that fills the width
        while (cut > 0 && text[pos + cut] != ' ')
            cut--;
        length = cut > 0 ? cut : columns;
    }
    const int next = pos + length;
    while (text[pos + length - 1] == ' ')
        length--;
    *line = {pos, length};
    return next;
}

int LineCount(const char *text, int columns)
{
    int count = 0;
    CaptionLine line;
    for (int pos = 0; (pos = NextLine(text, pos, columns, &line)) >= 0;)
        count++;
    return count;
}

// The narrowest width that wraps `text` into as few lines as the band's full width does,
// cutting no word that fits a full line: its lines come out even, as a video player's do,
// rather than full ones and a short last one.
int EvenColumns(const char *text)
{
    const int lines = LineCount(text, CAPTIONCOLUMNS);
    if (lines == 0) return CAPTIONCOLUMNS;
    int longest = 0;
    for (const char *word = text; *word;) {
        const int length = (int)strcspn(word, " ");
        longest = std::max(longest, length);
        word += length + (word[length] == ' ');
    }
    const int total = (int)strlen(text);
    int columns = std::min(std::max((total + lines - 1) / lines, longest), CAPTIONCOLUMNS);
    while (columns < CAPTIONCOLUMNS && LineCount(text, columns) > lines)
        columns++;
    return columns;
}

// Milliseconds to logic ticks, rounded up: the caption goes with the first tick after the
// clip has ended.
int TicksOf(unsigned ms)
{
    return (int)(((unsigned long long)ms * updates_per_second + 999) / 1000);
}

// The page shown `captionage` ticks into the clip: each page for the share of the clip that
// its characters are of the text, as the narrator reads at an even pace.
Shown ShownNow()
{
    Shown shown;
    if (!captions || captionclip < 0) return shown;
    const char *text = captiontext[captionclip];
    const long long total = (long long)strlen(text);
    CaptionLine lines[CAPTIONMAXLINES];
    const int count = CaptionWrap(text, lines);
    for (int first = 0; first < count; first += CAPTIONLINES) {
        const int next = first + CAPTIONLINES;
        const long long end = next < count ? lines[next].start : total;
        if (next >= count || (long long)captionage * total < (long long)captionticks * end) {
            shown.count = std::min(CAPTIONLINES, count - first);
            std::copy(lines + first, lines + first + shown.count, shown.lines);
            shown.look = captionclip + NARRATIONCOUNT * first;
            break;
        }
    }
    return shown;
}

// Darkens a rectangle of the back buffer, within its clip, to BANDLIGHT/256 of its light. The
// back buffer is a 32-bit memory bitmap whose channels fill whole bytes, in whatever order, so
// each byte is scaled alike, two bytes to a multiply: a fifth of the time of Allegro's blender.
void Darken(int x, int y, int w, int h)
{
    int cx1, cy1, cx2, cy2;
    get_clip_rect(buffer, &cx1, &cy1, &cx2, &cy2);
    const int left = std::max(x, cx1), right = std::min(x + w - 1, cx2);
    for (int row = std::max(y, cy1); row <= std::min(y + h - 1, cy2); row++) {
        uint32_t *p = reinterpret_cast<uint32_t *>(buffer->line[row]);
        for (int i = left; i <= right; i++) {
            const uint32_t even = (p[i] & 0x00ff00ffu) * BANDLIGHT >> 8 & 0x00ff00ffu;
            const uint32_t odd = (p[i] >> 8 & 0x00ff00ffu) * BANDLIGHT & 0xff00ff00u;
            p[i] = even | odd;
        }
    }
}

// Whatever the band showed before a change stays in the back buffer until the video picture
// is painted over it, so a change of caption marks the band's room for that; the band is then
// painted once over a fresh picture, never over itself.
void Reshow(int lookbefore)
{
    if (ShownNow().look != lookbefore)
        MarkDirty(xmargin, ymargin + height - CAPTIONMAXHEIGHT, width, CAPTIONMAXHEIGHT);
}

void FollowNarration()
{
    if (narration_starts != startsseen) {
        startsseen = narration_starts;
        captionclip = narration_clip;
        captionage = 0;
        captionticks = captionclip >= 0 ? TicksOf(narration_length[captionclip]) : 0;
    } else if (captionclip >= 0) {
        captionage++;
    }
    if (narration_clip < 0 || captionage >= captionticks) captionclip = -1;
}

} // namespace

int CaptionWrap(const char *text, CaptionLine lines[CAPTIONMAXLINES])
{
    const int columns = EvenColumns(text);
    int count = 0;
    for (int pos = 0;
         count < CAPTIONMAXLINES && (pos = NextLine(text, pos, columns, &lines[count])) >= 0;)
        count++;
    return count;
}

void SetCaptions(bool on)
{
    const int before = ShownNow().look;
    captions = on;
    Reshow(before);
}

void ToggleCaptions()
{
    SetCaptions(!captions);
}

// C toggles on the tick it goes down, so holding it toggles once.
void CaptionTick()
{
    const int before = ShownNow().look;
    if (key[KEY_C] && !ckeyheld) captions = !captions;
    ckeyheld = key[KEY_C];
    FollowNarration();
    Reshow(before);
}

void DrawCaption()
{
    const Shown shown = ShownNow();
    if (shown.look < 0) {
        band = FrameLayer();
        return;
    }
    const int h = CaptionBandHeight(shown.count);
    const int y = ymargin + height - h;
    if (!BeginPaint(band, shown.look, xmargin, y, width, h)) return;
    Darken(xmargin, y, width, h);
    const char *text = captiontext[captionclip];
    const int white = makecol(255, 255, 255);
    for (int i = 0; i < shown.count; i++) {
        char line[CAPTIONCOLUMNS + 1];
        memcpy(line, text + shown.lines[i].start, shown.lines[i].length);
        line[shown.lines[i].length] = '\0';
        textout_centre_ex(buffer, font, line, xmargin + width / 2,
                          y + CAPTIONPADY + i * CAPTIONLINEHEIGHT, white, -1);
    }
    EndPaint();
}
