// The fourteen images the desktop is drawn from, and their loader.
#include "base/assets.h"

#include "base/bmpload.h"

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

const char *LoadImages()
{
    for (const ImageAsset &a : imageassets) {
        // Not load_bitmap: Allegro's own reader for ".bmp" files reads layouts ours refuses, some
        // of them past the end of its bitmap, and it needs 25-40 ms for the fourteen.
        BITMAP *b = LoadBmpFast(a.path, nullptr);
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
