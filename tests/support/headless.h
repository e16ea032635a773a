// Headless Allegro for tests: memory bitmaps, the real images, and pixels read by component.
#pragma once

#include <allegro.h>
#include <memory>

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

// Starts Allegro without a display at 32 bits, moves into the run folder, creates the back
// buffer and canvas, loads the real images, makes the bar colours and paints the desktop,
// as start-up does; `screen` becomes a black memory bitmap that frames are copied to. Resets the
// recording sound layer. Fails the test on any error.
void StartHeadless();

// A bitmap that destroys itself when it goes out of scope.
using Picture = std::unique_ptr<BITMAP, decltype(&destroy_bitmap)>;
inline Picture Own(BITMAP *bmp)
{
    return Picture(bmp, destroy_bitmap);
}

// Only the library at 32 bits, no images. For tests that bring their own bitmaps.
void StartAllegroOnly();

// The colour of one pixel, by components.
Rgb PixelAt(BITMAP *bmp, int x, int y);

// True when the rectangle of `a` equals the same rectangle of `b`.
bool SameRect(BITMAP *a, BITMAP *b, int x, int y, int w, int h);

// True when the w x h rectangle at (ax, ay) in `a` equals the one at (bx, by) in `b`.
bool SameArea(BITMAP *a, int ax, int ay, BITMAP *b, int bx, int by, int w, int h);

// Writes a bitmap next to the test binary for a human to look at after a failure.
void SaveForReview(BITMAP *bmp, const char *name);

// Operator-friendly printing for gtest.
#include <ostream>
inline std::ostream &operator<<(std::ostream &os, const Rgb &c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// True when two 32-bit bitmaps of the same size hold the same pixels everywhere.
bool SameBitmap(BITMAP *a, BITMAP *b);
