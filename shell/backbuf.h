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

// Shows every rectangle marked since the last call on `target` (the screen in the game, a
// memory bitmap in tests), 1:1 or scaled to fill it as ShowRect does, then forgets them.
// Called by DrawEverything as its last step.
void PresentFrame(BITMAP *target);

// Creates buffer and gamebmp; false when the library cannot. Called by start-up and tests.
bool CreateBuffers();

// Destroys both. Called by tests and by a failed start-up.
void DestroyBuffers();
