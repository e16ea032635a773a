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
// paints only when what it shows or where changed, or something drawn since cut into it.
struct FrameLayer {
    int look = -1;    // what it painted, in its own terms; -1 for nothing yet
    int x = 0, y = 0; // where
};

// True when `layer` must paint `look` at (x, y, w, h) in this frame: its look or place
// changed, or a rectangle marked since the last PresentFrame meets it (a tick's restore, or a
// layer beneath painted in this frame). The layer then counts as painted. Called by the
// frame's layers before they draw; a hidden layer resets itself to FrameLayer().
bool NeedsPaint(FrameLayer &layer, int look, int x, int y, int w, int h);

// Shows every rectangle marked since the last call on `target` (the screen in the game, a
// memory bitmap in tests), 1:1 or scaled to fill it as ShowRect does, then forgets them.
// Called by DrawEverything as its last step.
void PresentFrame(BITMAP *target);

// Creates buffer and gamebmp; false when the library cannot. Called by start-up and tests.
bool CreateBuffers();

// Destroys both. Called by tests and by a failed start-up.
void DestroyBuffers();
