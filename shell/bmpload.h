// Reading BMP pictures straight into 32-bit bitmaps, with Allegro's own reader as the fallback.
#pragma once

#include <allegro.h>

// Loads a BMP file with the same pixels as Allegro's load_bmp. An uncompressed 24- or 32-bit
// file, bottom-up or top-down, is read in one go and packed straight into a 32-bit bitmap
// while the colour depth is 32; anything else goes to load_bmp. Returns nullptr for a missing,
// cut-off or malformed file, or one too large to be a picture. Fills `pal`, when given, as
// load_bmp does. Has the signature of a load_bitmap reader.
// Called by LoadImages; tests and benchmarks compare it with load_bmp.
BITMAP *LoadBmpFast(const char *path, RGB *pal);
