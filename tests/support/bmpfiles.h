// BMP files written byte by byte, in the layouts the reader's tests and the fuzz seeds need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/support/headless.h"

// The colour of pixel (x, y) of every written picture: each pixel differs from its neighbours
// in all three components. Called by BmpBytes and the reader's tests.
Rgb BmpColour(int x, int y);

// Stores `v` at `at` as `bytes` little-endian bytes, as every BMP field lies. Called by BmpBytes
// and the reader's tests, which spoil headers with it.
void PutLe(std::string &s, size_t at, uint32_t v, int bytes);

// How to write one file: its size, bits per pixel, row order and layout.
struct BmpLayout {
    int w, h;
    int bpp;                // 8 (a grey palette), 16, 24 or 32
    bool topdown = false;   // a negative height, first row on top
    bool bitfields = false; // 32-bit with the plain BGRX colour masks
    int gap = 0;            // bytes between the header (and palette) and the pixels
};

// The whole file of a picture of BmpColour in layout `l`, with the Windows info header.
// Called by the reader's tests and the fuzz seeds.
std::string BmpBytes(const BmpLayout &l);
