// The game's one BMP reader: the few plain layouts its pictures use, straight into 32-bit bitmaps.
#pragma once

#include <allegro.h>

// Loads a BMP file into a 32-bit bitmap, whatever the colour depth in force. It reads the
// Windows info header with 24 or 32 bits a pixel, uncompressed or with the plain BGRX colour
// masks, rows bottom-up or top-down: what Allegro's save_bmp and every paint program write.
// Every other file gives nullptr: a missing, cut-off or malformed one, one too large to be a
// picture, and every other layout (palettes, RLE, other masks, OS/2 headers), which no other
// reader gets to see. Fills `pal`, when given, as load_bmp does for such a picture. Has the
// signature of a load_bitmap reader.
// Called by LoadImages; tests, benchmarks and the fuzz target compare it with load_bmp.
BITMAP *LoadBmpFast(const char *path, RGB *pal);
