// The video clock and the player bar under the video picture.
#include "scene/playerbar.h"

#include <allegro.h>

#include "base/assets.h"
#include "base/backbuf.h"
#include "base/layout.h"
#include "scene/endseq.h"

int gamet = 0;          // ticks counted while the video runs; every 30th is a video second
int cursecs = 0;        // clock seconds, 0-59 (60 inside a video second before the wrap)
int curmins = 0;        // clock minutes, 0-2
int progressbarpos = 0; // played position, 0-130, one step per video second
int curloaded = 0;      // loaded position, 0-130, two steps per tick
int loadedcolour = 0;   // fill colour of the loaded part of the bar
int playedcolour = 0;   // fill colour of the played part of the bar

namespace
{

constexpr int LOADSTEP = 2;                                     // loaded units per tick
constexpr int FILLSPAN = redfillbottomrightx - redfilltopleftx; // 425 px for a full bar
constexpr int KNOBSPAN = progressbottomrightx - progresstopleftx - progressbuttonwidth; // 413
constexpr int STRIPW = 487; // the restored strip reaches into the clock's changing digits
constexpr int STRIPH = progressbottomrighty - progresstoplefty;

} // namespace

void MakeBarColours()
{
    // Packed colours depend on the colour depth, so this waits for the graphics mode.
    loadedcolour = makecol(198, 141, 141);
    playedcolour = makecol(231, 39, 39);
}

void GrowLoaded()
{
    if (curloaded > progressbarmax - 1) return;
    curloaded += LOADSTEP;
    DrawProgressBar();
}

bool CountVideoTick()
{
    gamet++;
    return gamet % updates_per_second == 0;
}

void AdvanceClock()
{
    cursecs++;
    progressbarpos++;
}

void ClampPlayed()
{
    if (progressbarpos > progressbarmax - 1) progressbarpos = progressbarmax;
}

void WrapMinute()
{
    if (cursecs % 60 == 0) {
        cursecs = 0;
        curmins++;
    }
}

void DrawProgressBar()
{
    if (gameover) {
        blit(pausebtn, buffer, 0, 0, buttonx, buttony, buttonwidth, buttonheight);
        MarkDirty(buttonx, buttony, buttonwidth, buttonheight);
    }
    blit(bg, buffer, progresstopleftx, progresstoplefty, progresstopleftx, progresstoplefty, STRIPW,
         STRIPH);

    const int played = progressbarpos * FILLSPAN / progressbarmax;
    const int loaded = curloaded * FILLSPAN / progressbarmax;
    rectfill(buffer, redfilltopleftx, redfilltoplefty, redfilltopleftx + played,
             redfillbottomrighty, playedcolour);
    rectfill(buffer, redfilltopleftx + played, redfilltoplefty, redfilltopleftx + loaded,
             redfillbottomrighty, loadedcolour);

    const int knobx = progresstopleftx + progressbarpos * KNOBSPAN / progressbarmax;
    blit(progressbtn, buffer, 0, 0, knobx, progresstoplefty, progressbuttonwidth,
         progressbuttonheight);

    textprintf_ex(buffer, font, timetextx, timetexty, makecol(0, 0, 0), -1, "%d:%02d/2:10", curmins,
                  cursecs);

    // The strip, the knob's bottom row below it, and the whole clock text.
    MarkDirty(progresstopleftx, progresstoplefty, STRIPW, progressbuttonheight);
    MarkDirty(timetextx, timetexty, 9 * 8, 8);
}
