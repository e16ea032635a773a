// The back buffer, the mini-game canvas, and the copy of changed areas to the screen.
#pragma once

#include <allegro.h>

extern BITMAP *buffer;  // 1024x768 back buffer; never cleared, it holds the desktop as last drawn
extern BITMAP *gamebmp; // 480x360 mini-game canvas

// Records that a rectangle of the back buffer changed and must reach the screen with the
// next PresentFrame. Called by every procedure that draws onto the back buffer.
void MarkDirty(int x, int y, int w, int h);

// Marks the whole back buffer changed. Called by start-up after painting the desktop.
void MarkAllDirty();

// A layer that each frame shows (the video picture, a window, the start menu, the cursor) and
// what it last painted where. Painted again over itself a layer would change nothing, so it
// paints whole only when what it shows or where changed, and otherwise only the part that
// something drawn since cut into.
struct FrameLayer {
    int look = -1;    // what it painted, in its own terms; -1 for nothing yet
    int x = 0, y = 0; // where
};

// Opens the painting of `layer` showing `look` at (x, y, w, h) in this frame and clips the
// back buffer to what must be painted: all of it when its look or place changed, else the
// bounds of the rectangles marked since the last PresentFrame that meet it (a tick's restore,
// a layer beneath painted in this frame). False, with nothing opened, when that is nothing.
// Called by the frame's layers, which then draw whole and call EndPaint; a hidden layer resets
// itself to FrameLayer().
bool BeginPaint(FrameLayer &layer, int look, int x, int y, int w, int h);

// Lifts the clip and marks what BeginPaint opened as changed. Called after each BeginPaint
// that returned true.
void EndPaint();

// Shows every rectangle marked since the last call on `target` (the screen in the game, a
// memory bitmap in tests), 1:1 or scaled to fill it as ShowRect does, then forgets them.
// Called by DrawEverything as its last step.
void PresentFrame(BITMAP *target);

// Creates buffer and gamebmp; false when the library cannot. Called by start-up and tests.
bool CreateBuffers();

// Destroys both. Called by tests and by a failed start-up.
void DestroyBuffers();
