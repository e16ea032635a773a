// The back buffer, the mini-game canvas, and the copy of changed areas to the screen.
#include "base/backbuf.h"

#include <algorithm>

#include "base/layout.h"
#include "base/screen.h"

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
Rect painting;         // what the layer being painted may change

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

bool BeginPaint(FrameLayer &layer, int look, int x, int y, int w, int h)
{
    Rect r = {x, y, w, h};
    if (!alldirty && layer.look == look && layer.x == x && layer.y == y) {
        int left = x + w, top = y + h, right = x, bottom = y; // bounds of the cuts, empty so far
        for (int i = 0; i < dirtycount; i++) {
            const Rect &d = dirty[i];
            if (d.x >= x + w || x >= d.x + d.w || d.y >= y + h || y >= d.y + d.h) continue;
            left = std::min(left, std::max(d.x, x));
            top = std::min(top, std::max(d.y, y));
            right = std::max(right, std::min(d.x + d.w, x + w));
            bottom = std::max(bottom, std::min(d.y + d.h, y + h));
        }
        r = {left, top, right - left, bottom - top};
    }
    if (r.w <= 0 || r.h <= 0) return false;
    layer = {look, x, y};
    painting = r;
    set_clip_rect(buffer, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1);
    return true;
}

void EndPaint()
{
    set_clip_rect(buffer, 0, 0, buffer->w - 1, buffer->h - 1);
    MarkDirty(painting.x, painting.y, painting.w, painting.h);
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
