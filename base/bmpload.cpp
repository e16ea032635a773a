// The game's one BMP reader: the few plain layouts its pictures use, straight into 32-bit bitmaps.
#include "base/bmpload.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

namespace
{

constexpr int FILEHEADER = 14;                      // "BM", file size, reserved, pixel offset
constexpr uint32_t WINHEADER = 40;                  // the Windows info header, the only one read
constexpr int HEADERBYTES = FILEHEADER + WINHEADER; // where the palette or the masks begin
constexpr int MASKBYTES = 12;                       // red, green and blue masks of a bit-field file
constexpr uint32_t RGBPIXELS = 0;                   // uncompressed
constexpr uint32_t BITFIELDS = 3;                   // uncompressed, with colour masks
constexpr uint32_t REDMASK = 0xff0000;              // the one set of masks read: plain BGRX
constexpr uint32_t GREENMASK = 0x00ff00;
constexpr uint32_t BLUEMASK = 0x0000ff;
// Allegro sizes a bitmap's memory in an int, so a larger picture than this would wrap it.
constexpr long long MAXSIDE = 16384;
constexpr long long MAXPIXELS = 1LL << 26;
constexpr long long CHUNKBYTES = 64 * 1024; // pixel rows read at a time

// Where the pixels are and how they lie, once the header has been found good.
struct Plan {
    long long width, rows;
    bool topdown;
    int bytesperpixel; // 3 or 4
    long long start;   // of the first pixel row in the file
    long long stride;  // bytes per row, padded to four
};

uint32_t Le(const unsigned char *p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; i--)
        v = v << 8 | p[i];
    return v;
}

bool SensibleSize(long long width, long long rows)
{
    return width >= 1 && rows >= 1 && width <= MAXSIDE && rows <= MAXSIDE &&
           width * rows <= MAXPIXELS;
}

// `got` header bytes were read from a file of `filesize` bytes. True, with the plan filled in,
// only for a layout this reader knows whose every pixel row is in the file.
bool Examine(const unsigned char *h, size_t got, long long filesize, Plan *p)
{
    if (got < HEADERBYTES || h[0] != 'B' || h[1] != 'M' || Le(h + FILEHEADER, 4) != WINHEADER)
        return false;
    const int bpp = static_cast<int>(Le(h + 28, 2));
    const uint32_t compression = Le(h + 30, 4);
    const bool plain = compression == RGBPIXELS && (bpp == 24 || bpp == 32);
    const bool masked = compression == BITFIELDS && bpp == 32 && got >= HEADERBYTES + MASKBYTES &&
                        Le(h + HEADERBYTES, 4) == REDMASK &&
                        Le(h + HEADERBYTES + 4, 4) == GREENMASK &&
                        Le(h + HEADERBYTES + 8, 4) == BLUEMASK;
    if (!plain && !masked) return false;

    p->width = static_cast<int32_t>(Le(h + 18, 4));
    const long long height = static_cast<int32_t>(Le(h + 22, 4));
    p->topdown = height < 0;
    p->rows = p->topdown ? -height : height;
    if (!SensibleSize(p->width, p->rows)) return false;
    p->bytesperpixel = bpp / 8;
    p->stride = (p->width * bpp + 31) / 32 * 4;
    // The pixels may not overlap the header or the masks, nor run past the end of the file.
    p->start = Le(h + 10, 4);
    const long long headerend = masked ? HEADERBYTES + MASKBYTES : HEADERBYTES;
    return p->start >= headerend && p->start + p->stride * p->rows <= filesize;
}

// Packs `count` of the file's blue-green-red rows, from row `first` on, into the bitmap's rows:
// the file's first row at the bottom unless the picture is top-down.
void PackRows(const Plan &p, const unsigned char *pixels, long long first, long long count,
              BITMAP *bmp)
{
    const int rs = _rgb_r_shift_32, gs = _rgb_g_shift_32, bs = _rgb_b_shift_32;
    const int step = p.bytesperpixel;
    for (long long i = first; i < first + count; i++, pixels += p.stride) {
        const unsigned char *src = pixels;
        auto *dst = reinterpret_cast<uint32_t *>(bmp->line[p.topdown ? i : p.rows - 1 - i]);
        for (long long x = 0; x < p.width; x++, src += step)
            dst[x] = uint32_t{src[2]} << rs | uint32_t{src[1]} << gs | uint32_t{src[0]} << bs;
    }
}

// The rows pass through a small buffer that stays in the cache and in the heap, rather than a
// copy of the whole file in fresh pages.
BITMAP *ReadPixels(FILE *f, const Plan &p)
{
    const long long chunkrows = std::max(1LL, CHUNKBYTES / p.stride);
    std::unique_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[chunkrows * p.stride]);
    if (!pixels || std::fseek(f, static_cast<long>(p.start), SEEK_SET) != 0) return nullptr;
    BITMAP *bmp = create_bitmap_ex(32, static_cast<int>(p.width), static_cast<int>(p.rows));
    for (long long row = 0; bmp && row < p.rows; row += chunkrows) {
        const long long count = std::min(chunkrows, p.rows - row);
        const size_t bytes = static_cast<size_t>(count * p.stride);
        if (std::fread(pixels.get(), 1, bytes, f) != bytes) {
            destroy_bitmap(bmp);
            return nullptr;
        }
        PackRows(p, pixels.get(), row, count, bmp);
    }
    return bmp;
}

} // namespace

BITMAP *LoadBmpFast(const char *path, RGB *pal)
{
    FILE *f = std::fopen(path, "rb");
    if (!f) return nullptr;
    unsigned char h[HEADERBYTES + MASKBYTES];
    const size_t got = std::fread(h, 1, sizeof h, f);
    const bool sized = std::fseek(f, 0, SEEK_END) == 0;
    const long long filesize = sized ? std::ftell(f) : -1;
    Plan p;
    BITMAP *bmp = Examine(h, got, filesize, &p) ? ReadPixels(f, p) : nullptr;
    std::fclose(f);
    // As Allegro's readers do for every picture that is not read into 256 colours.
    if (bmp && pal) generate_332_palette(pal);
    return bmp;
}
