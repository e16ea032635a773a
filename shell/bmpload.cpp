// Reading BMP pictures straight into 32-bit bitmaps, with Allegro's own reader as the fallback.
#include "shell/bmpload.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

namespace
{

constexpr int FILEHEADER = 14;                      // "BM", file size, reserved, pixel offset
constexpr long WINHEADER = 40;                      // the Windows info header
constexpr long OS2HEADER = 12;                      // the old OS/2 one, left to Allegro
constexpr int HEADERBYTES = FILEHEADER + WINHEADER; // where Allegro starts looking for pixels
constexpr int MASKBYTES = 12;                       // red, green and blue masks of a bit-field file
constexpr uint32_t RGBPIXELS = 0;                   // uncompressed
constexpr uint32_t BITFIELDS = 3;                   // uncompressed, with colour masks
constexpr uint32_t REDMASK32 = 0xff0000;            // the only 32-bit masks Allegro reads
constexpr uint32_t BLUEMASK32 = 0x0000ff;
// Allegro sizes a bitmap's memory in an int, so a larger picture than this would wrap it.
constexpr long long MAXSIDE = 16384;
constexpr long long MAXPIXELS = 1LL << 26;
constexpr long long CHUNKBYTES = 64 * 1024; // pixel rows read at a time

enum class Reader { Ours, Allegro, None };

// What the header says, and who reads the pixels.
struct Plan {
    Reader reader;
    long long width, rows;
    bool topdown;
    int bytesperpixel; // 3 or 4, when ours
    long long start;   // of the first pixel row in the file
    long long stride;  // bytes per row, padded to four
};

constexpr Plan NOBODY = {Reader::None, 0, 0, false, 0, 0, 0};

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

// Allegro converts a 24-bit picture to the current depth only when its conversion flags allow
// it; otherwise it hands back a 24-bit bitmap, and so must we.
bool DepthIsOurs(int bpp)
{
    return get_color_depth() == 32 && (bpp == 32 || (get_color_conversion() & COLORCONV_24_TO_32));
}

// `got` header bytes were read from a file of `filesize` bytes.
Plan Examine(const unsigned char *h, size_t got, long long filesize)
{
    if (got < FILEHEADER + 4 || h[0] != 'B' || h[1] != 'M') return NOBODY;
    const uint32_t infosize = Le(h + FILEHEADER, 4);
    if (infosize == OS2HEADER) {
        if (got < FILEHEADER + OS2HEADER) return NOBODY;
        const bool fits = SensibleSize(Le(h + 18, 2), Le(h + 20, 2));
        return fits ? Plan{Reader::Allegro, 0, 0, false, 0, 0, 0} : NOBODY;
    }
    if (infosize != WINHEADER || got < HEADERBYTES) return NOBODY;

    Plan p = NOBODY;
    p.width = static_cast<int32_t>(Le(h + 18, 4));
    const long long height = static_cast<int32_t>(Le(h + 22, 4));
    p.topdown = height < 0;
    p.rows = p.topdown ? -height : height;
    const int bpp = static_cast<int>(Le(h + 28, 2));
    const uint32_t compression = Le(h + 30, 4);
    if (!SensibleSize(p.width, p.rows)) return NOBODY;
    p.stride = (p.width * bpp + 31) / 32 * 4;
    // Allegro skips the palette up to the stated offset, but never starts before the header's
    // end; a bit-field file's pixels follow its masks, whatever the offset says.
    p.start = std::max<long long>(Le(h + 10, 4), HEADERBYTES);

    bool ours = compression == RGBPIXELS && (bpp == 24 || bpp == 32);
    if (compression == BITFIELDS && bpp == 32) {
        if (got < HEADERBYTES + MASKBYTES) return NOBODY;
        ours = Le(h + HEADERBYTES, 4) == REDMASK32 && Le(h + HEADERBYTES + 8, 4) == BLUEMASK32;
        p.start = HEADERBYTES + MASKBYTES;
    }
    // A cut-off picture would come back with its last rows made up.
    if ((ours || compression == RGBPIXELS) && filesize < p.start + p.stride * p.rows) return NOBODY;
    if (ours && DepthIsOurs(bpp)) {
        p.reader = Reader::Ours;
        p.bytesperpixel = bpp / 8;
        return p;
    }
    // Allegro takes a negative height for a huge positive one where a long has 64 bits.
    p.reader = p.topdown ? Reader::None : Reader::Allegro;
    return p;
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
BITMAP *ReadOurs(FILE *f, const Plan &p)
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
    const Plan p = Examine(h, got, filesize);
    BITMAP *bmp = p.reader == Reader::Ours ? ReadOurs(f, p) : nullptr;
    std::fclose(f);
    if (p.reader == Reader::Allegro) return load_bmp(path, pal);
    // As Allegro does for every picture it does not read into 256 colours.
    if (bmp && pal) generate_332_palette(pal);
    return bmp;
}
