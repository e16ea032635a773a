// The fourteen images the desktop is drawn from, and their loader.
#include "shell/assets.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "shell/bmpload.h"

BITMAP *bg = nullptr;                // the desktop with nothing open
BITMAP *pausebtn = nullptr;          // player bar button once the video has ended
BITMAP *progressbtn = nullptr;       // player bar knob
BITMAP *cursor = nullptr;            // mouse pointer, masked
BITMAP *adwindow1 = nullptr;         // pop-up ad, type 0
BITMAP *adwindow2 = nullptr;         // pop-up ad, type 1
BITMAP *adbar = nullptr;             // the ad's taskbar button
BITMAP *playerbmp = nullptr;         // the craft, masked
BITMAP *drodbmp = nullptr;           // an obstacle
BITMAP *imwindow = nullptr;          // chat window without text
BITMAP *imbar = nullptr;             // the chat's taskbar button
BITMAP *iedeselect = nullptr;        // the browser's taskbar button, deselected
BITMAP *startmenu = nullptr;         // open start menu
BITMAP *startmenuselected = nullptr; // open start menu with an entry highlighted

// In load order.
const ImageAsset imageassets[IMAGECOUNT] = {
    {&bg, "bmp/bgimg2.bmp", 1024, 768, false},
    {&pausebtn, "bmp/pause.bmp", 28, 23, false},
    {&progressbtn, "bmp/progressbutton.bmp", 14, 16, false},
    {&cursor, "bmp/cursor.bmp", 12, 19, true},
    {&adwindow1, "bmp/adwindow1.bmp", 402, 306, false},
    {&adwindow2, "bmp/adwindow2.bmp", 402, 306, false},
    {&adbar, "bmp/ad.bmp", 160, 22, false},
    {&playerbmp, "bmp/player.bmp", 30, 19, true},
    {&drodbmp, "bmp/drod.bmp", 16, 16, false},
    {&imwindow, "bmp/imwnd.bmp", 406, 410, false},
    {&imbar, "bmp/yarvbar.bmp", 160, 22, false},
    {&iedeselect, "bmp/iedeselect.bmp", 160, 22, false},
    {&startmenu, "bmp/startmenu.bmp", 255, 433, false},
    {&startmenuselected, "bmp/startmenuselected.bmp", 255, 433, false},
};
static_assert(sizeof imageassets / sizeof imageassets[0] == IMAGECOUNT, "one row per image");

namespace
{

// Fields are signed 32-bit numbers in the file, or shorter ones that fit.
int LittleEndian(const unsigned char *p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; i--)
        v = v << 8 | p[i];
    return static_cast<int32_t>(v);
}

// Allegro's own reader, which takes over for files ours does not read, fills a cut-off file
// with whatever it finds, so check that the header promises our size in 24 or 32 bits and the
// file holds all its pixel rows. Top-down files (negative height) are ours to read.
bool BmpIsWhole(const ImageAsset &a)
{
    FILE *f = std::fopen(a.path, "rb");
    if (!f) return false;
    unsigned char h[54];
    const bool gotheader = std::fread(h, 1, sizeof h, f) == sizeof h;
    std::fseek(f, 0, SEEK_END);
    const long filesize = std::ftell(f);
    std::fclose(f);
    if (!gotheader || h[0] != 'B' || h[1] != 'M') return false;
    const int offset = LittleEndian(h + 10, 4);
    const int w = LittleEndian(h + 18, 4);
    const long long rows = std::llabs(LittleEndian(h + 22, 4));
    const int bpp = LittleEndian(h + 28, 2);
    const int compression = LittleEndian(h + 30, 4);
    if (w != a.w || rows != a.h || (bpp != 24 && bpp != 32) ||
        (compression != 0 && !(bpp == 32 && compression == 3)))
        return false;
    const long stride = (static_cast<long>(w) * bpp / 8 + 3) & ~3L;
    return offset >= 54 && filesize >= offset + stride * a.h;
}

} // namespace

const char *LoadImages()
{
    for (const ImageAsset &a : imageassets) {
        // Not load_bitmap: it keeps Allegro's own reader for ".bmp" files, which a reader
        // registered later cannot displace, and that reader needs 25-40 ms for the fourteen.
        BITMAP *b = BmpIsWhole(a) ? LoadBmpFast(a.path, nullptr) : nullptr;
        // A picture of another size would be drawn cut short or read out of bounds.
        if (b && (b->w != a.w || b->h != a.h)) {
            destroy_bitmap(b);
            b = nullptr;
        }
        if (!b) {
            FreeImages();
            return a.path;
        }
        *a.slot = b;
    }
    return nullptr;
}

void FreeImages()
{
    for (const ImageAsset &a : imageassets) {
        if (*a.slot) destroy_bitmap(*a.slot);
        *a.slot = nullptr;
    }
}
