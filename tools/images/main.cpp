// The picture generator: paints the game's fourteen images and a labelled contact sheet of
// them, and writes them as BMP files under the folder given on the command line.
#include "base/assets.h"
#include "tools/images/images.h"
#include "tools/images/paint.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

// One picture: the file the game loads and the procedure that paints it.
struct Painter {
    const char *path;
    void (*paint)(BITMAP *bmp);
};

// In the order of the game's asset table, which gives every picture's size.
static const Painter painters[] = {
    // the desktop and the player bar
    {"bmp/bgimg2.bmp", PaintBackground},
    {"bmp/pause.bmp", PaintPauseButton},
    {"bmp/progressbutton.bmp", PaintKnob},
    {"bmp/cursor.bmp", PaintCursor},
    // pop-up ads
    {"bmp/adwindow1.bmp", PaintPrizeAd},
    {"bmp/adwindow2.bmp", PaintBoosterAd},
    {"bmp/ad.bmp", PaintAdButton},
    // the mini-game
    {"bmp/player.bmp", PaintCraft},
    {"bmp/drod.bmp", PaintDrod},
    // the chat
    {"bmp/imwnd.bmp", PaintChatWindow},
    {"bmp/yarvbar.bmp", PaintChatButton},
    {"bmp/iedeselect.bmp", PaintBrowserButton},
    // the end
    {"bmp/startmenu.bmp", PaintStartMenu},
    {"bmp/startmenuselected.bmp", PaintStartMenuSelected},
};
static_assert(sizeof painters / sizeof painters[0] == IMAGECOUNT, "a painter for every image");

// Where each picture sits on the contact sheet, in table order, and how much it is enlarged.
struct SheetSpot {
    int x, y, scale;
};

constexpr int SHEETW = 1420;
constexpr int SHEETH = 1747;
constexpr int LABELH = 24; // a label's two lines above its picture

static const SheetSpot sheetspots[] = {
    // the background, with the small pieces in two columns beside it
    {16, 40, 1},    // bgimg2
    {1064, 256, 4}, // pause
    {1240, 154, 4}, // progressbutton
    {1064, 40, 4},  // cursor
    // the row of windows under the background
    {16, 848, 1},   // adwindow1
    {434, 848, 1},  // adwindow2
    {1064, 386, 2}, // ad
    // sprites
    {1240, 40, 4},  // player
    {1064, 154, 4}, // drod
    {852, 848, 1},  // imwnd
    {1064, 468, 2}, // yarvbar
    {1064, 550, 2}, // iedeselect
    // the start menus at the bottom
    {16, 1298, 1},  // startmenu
    {287, 1298, 1}, // startmenuselected
};
static_assert(sizeof sheetspots / sizeof sheetspots[0] == IMAGECOUNT, "a spot for every image");

constexpr Tint SHEETBACK{48, 48, 56};
constexpr Tint SHEETINK{232, 232, 232};
constexpr Tint SHEETFAINT{160, 160, 170};

static const char *const sheetnotes[] = {
    "QUIBBERZAP - the desktop's pictures",      "",
    "Small pictures are shown enlarged.",       "Magenta is Allegro's mask colour: the",
    "cursor and the racer are drawn masked.",   "",
    "Names invented for this game: the Lumora", "desktop, the Voyant browser, the VidGloop",
    "video site, Parley Pager and its contact", "Yarv, ZoomBox 64, SpeedyPuff PC Booster.",
};

// The sizes the launcher icon is painted at: the desktop's icon theme wants 48 and 256, a browser
// installing the web page 192 and 512.
constexpr int iconsizes[] = {48, 192, 256, 512};

static bool Save(const std::string &path, BITMAP *bmp)
{
    if (save_bitmap(path.c_str(), bmp, nullptr) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

static void PlaceOnSheet(BITMAP *sheet, BITMAP *pic, const ImageAsset &a, const SheetSpot &s)
{
    char size[40];
    if (s.scale > 1)
        std::snprintf(size, sizeof size, "%dx%d, shown x%d", a.w, a.h, s.scale);
    else
        std::snprintf(size, sizeof size, "%dx%d", a.w, a.h);
    Text(sheet, s.x, s.y - LABELH, SHEETINK, std::strrchr(a.path, '/') + 1);
    Text(sheet, s.x, s.y - LABELH + 10, SHEETFAINT, size);
    stretch_blit(pic, sheet, 0, 0, a.w, a.h, s.x, s.y, a.w * s.scale, a.h * s.scale);
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "cannot start Allegro\n");
        return 1;
    }
    set_color_depth(32);

    const std::string out = argv[1];
    mkdir((out + "/bmp").c_str(), 0755);

    BITMAP *sheet = create_bitmap(SHEETW, SHEETH);
    clear_to_color(sheet, Colour(SHEETBACK));
    bool ok = true;
    for (int i = 0; i < IMAGECOUNT; i++) {
        const ImageAsset &a = imageassets[i];
        if (std::strcmp(a.path, painters[i].path) != 0) {
            std::fprintf(stderr, "painter %d is for %s, the game loads %s\n", i, painters[i].path,
                         a.path);
            return 1;
        }
        BITMAP *pic = create_bitmap(a.w, a.h);
        clear_to_color(pic, Colour(BLACK));
        painters[i].paint(pic);
        ok = Save(out + "/" + a.path, pic) && ok;
        PlaceOnSheet(sheet, pic, a, sheetspots[i]);
        destroy_bitmap(pic);
    }
    int y = 1274;
    for (const char *note : sheetnotes) {
        Text(sheet, 590, y, SHEETINK, note);
        y += 12;
    }
    ok = Save(out + "/contactsheet.bmp", sheet) && ok;
    destroy_bitmap(sheet);

    mkdir((out + "/icons").c_str(), 0755);
    for (const int size : iconsizes) {
        BITMAP *icon = create_bitmap(size, size);
        PaintAppIcon(icon);
        ok = Save(out + "/icons/quibberzap" + std::to_string(size) + ".bmp", icon) && ok;
        destroy_bitmap(icon);
    }
    return ok ? 0 : 1;
}
