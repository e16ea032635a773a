// The copy of the back buffer's changed rectangles to the screen, 1:1 or scaled to fill it.
#pragma once

#include <allegro.h>

// Where the 1024x768 picture lands on a target of a given size.
struct Placement {
    int x, y; // top-left corner of the picture on the target
    int w, h; // the picture's size there; 1024x768 when copied 1:1
};

// The largest 4:3 picture that fits a w x h target, centred; never smaller than 1:1, so a
// target smaller than 1024x768 gets the picture 1:1 from its top-left corner, cut off.
// Called by ShowRect and by tests.
Placement PlaceOn(int w, int h);

// Shows the rectangle (x, y, w, h) of the 1024x768 picture `src` on `target`: a plain blit
// when the target is 1024x768, otherwise scaled with area-weighted sampling, touching only the
// target pixels whose colour that rectangle feeds. Called by PresentFrame for every changed
// rectangle.
void ShowRect(BITMAP *src, BITMAP *target, int x, int y, int w, int h);

// Paints everything around the picture black. Called by PresentFrame when the whole picture
// is copied: the first frame, and after a change of screen.
void PaintBars(BITMAP *target);
