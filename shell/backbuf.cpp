// The back buffer, the mini-game canvas, and the copy of changed areas to the screen.
#include "shell/backbuf.h"
#include "shell/layout.h"
#include "shell/screen.h"

BITMAP *buffer = nullptr; // 1024x768 back buffer; never cleared, it holds the desktop as last drawn
BITMAP *gamebmp = nullptr; // 480x360 mini-game canvas

namespace
{

struct Rect {
    int x, y, w, h;
};

// A frame touches a handful of rectangles (video picture, windows, cursor, bar strip); past
// this many we give up counting and copy the whole buffer.
constexpr int MAXDIRTY = 64;
Rect dirty[MAXDIRTY];  // rectangles changed since the last PresentFrame
int dirtycount = 0;    // entries of dirty in use
bool alldirty = false; // the whole buffer must be copied

} // namespace

void MarkDirty(int x, int y, int w, int h)
{
    // Clip to the screen; windows and the cursor can hang over its edges.
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    if (x + w > screenwidth) w = screenwidth - x;
    if (y + h > screenheight) h = screenheight - y;
    if (w <= 0 || h <= 0 || alldirty) return;
    if (dirtycount == MAXDIRTY) {
        alldirty = true;
        return;
    }
    dirty[dirtycount++] = {x, y, w, h};
}

void MarkAllDirty()
{
    alldirty = true;
}

bool NeedsPaint(FrameLayer &layer, int look, int x, int y, int w, int h)
{
    bool damaged = alldirty;
    for (int i = 0; i < dirtycount && !damaged; i++) {
        const Rect &d = dirty[i];
        damaged = d.x < x + w && x < d.x + d.w && d.y < y + h && y < d.y + d.h;
    }
    if (!damaged && layer.look == look && layer.x == x && layer.y == y) return false;
    layer = {look, x, y};
    return true;
}

void PresentFrame(BITMAP *target)
{
    if (alldirty) {
        PaintBars(target);
        ShowRect(buffer, target, 0, 0, screenwidth, screenheight);
    } else {
        for (int i = 0; i < dirtycount; i++)
            ShowRect(buffer, target, dirty[i].x, dirty[i].y, dirty[i].w, dirty[i].h);
    }
    dirtycount = 0;
    alldirty = false;
}

bool CreateBuffers()
{
    buffer = create_bitmap(screenwidth, screenheight);
    gamebmp = create_bitmap(width, height);
    if (buffer && gamebmp) return true;
    DestroyBuffers();
    return false;
}

void DestroyBuffers()
{
    if (buffer) destroy_bitmap(buffer);
    if (gamebmp) destroy_bitmap(gamebmp);
    buffer = gamebmp = nullptr;
}
