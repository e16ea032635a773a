// The automatic mouse cursor and the one travel rule it moves by.
#include "scene/cursor.h"

#include <allegro.h>

#include "base/assets.h"
#include "base/backbuf.h"
#include "base/layout.h"
#include "scene/playerbar.h"

int cursorx = 140; // screen x of the cursor image's top-left corner
int cursory = 500; // screen y of the cursor image's top-left corner

namespace
{

constexpr int CURSORSTEP = 5; // pixels per axis per tick
constexpr int TOLERANCE = 4;  // within this on both axes the cursor has arrived

FrameLayer pointer; // the cursor image as last painted

// One move on one axis toward the target, if it is at least a step away.
void StepAxis(int &pos, int delta, bool redraw)
{
    int move = 0;
    if (delta < -TOLERANCE)
        move = CURSORSTEP;
    else if (delta > TOLERANCE)
        move = -CURSORSTEP;
    if (!move) return;
    EraseCursor();
    pos += move;
    if (redraw) DrawProgressBar();
}

} // namespace

void EraseCursor()
{
    // Masked, like the original sprite's own drawing; the background has no mask pixels.
    masked_blit(bg, buffer, cursorx, cursory, cursorx, cursory, cursorwidth, cursorheight);
    MarkDirty(cursorx, cursory, cursorwidth, cursorheight);
}

bool StepCursorToward(int targetx, int targety, bool redraweachmove)
{
    const int dx = cursorx - targetx;
    const int dy = cursory - targety;
    const bool arrived = dx / CURSORSTEP == 0 && dy / CURSORSTEP == 0;
    StepAxis(cursorx, dx, redraweachmove);
    StepAxis(cursory, dy, redraweachmove);
    return arrived;
}

void DrawCursor()
{
    if (!BeginPaint(pointer, 0, cursorx, cursory, cursorwidth, cursorheight)) return;
    masked_blit(cursor, buffer, 0, 0, cursorx, cursory, cursorwidth, cursorheight);
    EndPaint();
}
