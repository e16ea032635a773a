// BMP files written byte by byte, in the layouts the reader's tests and the fuzz seeds need.
#include "tests/support/bmpfiles.h"

Rgb BmpColour(int x, int y)
{
    return {(x * 37 + y * 11 + 5) & 255, (x * 5 + y * 71 + 200) & 255, (x * y * 3 + 13) & 255};
}

void PutLe(std::string &s, size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; i++)
        s[at + i] = static_cast<char>(v >> (8 * i) & 255);
}

std::string BmpBytes(const BmpLayout &l)
{
    // Only 8-bit files carry a palette, 256 entries of 4 bytes each; other depths go straight from
    // the header (and masks) to the pixels.
    const int palette = l.bpp == 8 ? 256 * 4 : 0;
    const int masks = l.bitfields ? 12 : 0;
    // Each row is padded up to a multiple of 4 bytes: w=3 at 24 bpp gives 9 bytes, rounded to 12.
    const int stride = (l.w * l.bpp / 8 + 3) & ~3;
    // 54 is the 14-byte file header plus the 40-byte info header whose size is stored at offset
    // 14.
    const int start = 54 + palette + masks + l.gap;
    std::string s(start + stride * l.h, '\0');
    s[0] = 'B';
    s[1] = 'M';
    PutLe(s, 2, s.size(), 4);
    PutLe(s, 10, start, 4);
    PutLe(s, 14, 40, 4);
    PutLe(s, 18, l.w, 4);
    // A top-down height goes in as its negative, stored as the 32-bit two's complement pattern.
    PutLe(s, 22, l.topdown ? -l.h : l.h, 4);
    PutLe(s, 26, 1, 2);
    PutLe(s, 28, l.bpp, 2);
    PutLe(s, 30, l.bitfields ? 3 : 0, 4);
    if (l.bitfields) {
        PutLe(s, 54, 0xff0000, 4);
        PutLe(s, 58, 0x00ff00, 4);
        PutLe(s, 62, 0x0000ff, 4);
    }
    // Grey palette: entry i holds (i*3)&255 in blue, green and red, with a zero fourth byte; entry
    // 100 holds 44.
    for (int i = 0; i < 256 && palette; i++)
        PutLe(s, 54 + 4 * i, (i * 3 & 255) * 0x010101u, 4);
    for (int row = 0; row < l.h; row++) {
        // Bottom-up files hold the picture's last row first.
        const int y = l.topdown ? row : l.h - 1 - row;
        for (int x = 0; x < l.w; x++) {
            const Rgb c = BmpColour(x, y);
            const size_t at = start + row * stride + x * l.bpp / 8;
            // 8-bit pixels are palette indices, (x + 3y) & 255, so BmpColour does not apply to
            // them.
            if (l.bpp == 8)
                s[at] = static_cast<char>((x + 3 * y) & 255);
            else
                PutLe(s, at, c.b | c.g << 8 | c.r << 16 | 0x5a000000u, l.bpp / 8);
        }
    }
    return s;
}
