// The game's icon for menus and launchers: the racer and a crate in a little video picture.
#include "base/layout.h"
#include "tools/images/images.h"
#include "tools/images/paint.h"

namespace
{

constexpr Tint TILE{24, 28, 40};         // the tile around the picture
constexpr Tint SKYTOP{20, 40, 110};      // the picture's sky, top...
constexpr Tint SKYBOTTOM{110, 170, 230}; // ...and bottom
constexpr Tint GROUND{40, 120, 50};      // the strip the racer flies over
constexpr Tint PLAYED{231, 39, 39};      // the player bar's played part
constexpr Tint LOADED{198, 141, 141};    // and its loaded part
constexpr int PLAYEDPERCENT = 60;        // how far the little bar has played

// A rounded square filling `bmp`, corner radius r.
void Tile(BITMAP *bmp, int r, Tint t)
{
    const int s = bmp->w, c = Colour(t);
    rectfill(bmp, r, 0, s - 1 - r, s - 1, c);
    rectfill(bmp, 0, r, s - 1, s - 1 - r, c);
    circlefill(bmp, r, r, r, c);
    circlefill(bmp, s - 1 - r, r, r, c);
    circlefill(bmp, r, s - 1 - r, r, c);
    circlefill(bmp, s - 1 - r, s - 1 - r, r, c);
}

// One of the game's sprites, painted at its own size and drawn enlarged and masked.
void Sprite(BITMAP *bmp, void (*paint)(BITMAP *), int w, int h, int x, int y, int scale)
{
    BITMAP *sprite = create_bitmap(w, h);
    paint(sprite);
    stretch_sprite(bmp, sprite, x, y, w * scale, h * scale);
    destroy_bitmap(sprite);
}

} // namespace

void PaintAppIcon(BITMAP *bmp)
{
    const int s = bmp->w;
    const int margin = s / 10, inner = s - 2 * margin;
    clear_to_color(bmp, Colour(MASKPINK));
    Tile(bmp, s / 8, TILE);
    // The picture: sky, ground, the racer on the left heading for a crate on the right.
    const int pictureh = inner * 3 / 4, groundh = pictureh / 6;
    VGradient(bmp, margin, margin, inner, pictureh - groundh, SKYTOP, SKYBOTTOM);
    Box(bmp, margin, margin + pictureh - groundh, inner, groundh, GROUND);
    const int scale = inner * 2 / 5 / playerwidth > 0 ? inner * 2 / 5 / playerwidth : 1;
    const int cy = margin + (pictureh - groundh) / 2;
    const int gap = inner / 12, craftx = margin + gap,
              cratex = margin + inner - gap - drodwidth * scale;
    Sprite(bmp, PaintCraft, playerwidth, playerheight, craftx, cy - playerheight * scale / 2,
           scale);
    // The small sizes have room for the racer alone.
    if (craftx + playerwidth * scale + gap <= cratex)
        Sprite(bmp, PaintDrod, drodwidth, drodheight, cratex, cy - drodheight * scale / 2, scale);
    // The player bar under it, partly played.
    const int bary = margin + pictureh + inner / 12, barh = inner / 8 > 2 ? inner / 8 : 2;
    const int played = inner * PLAYEDPERCENT / 100;
    Box(bmp, margin, bary, played, barh, PLAYED);
    Box(bmp, margin + played, bary, inner - played, barh, LOADED);
}
