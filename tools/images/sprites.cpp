// The small sprites, drawn pixel by pixel: the mouse pointer, the racer and the obstacle.
#include "base/layout.h"
#include "tools/images/images.h"
#include "tools/images/paint.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Mouse pointer: the tip is the pixel at (0, 0), the point the game aims with.
// K outline, W fill, anything else is transparent.
static const char *const cursorrows[] = {
    "K...........", //
    "KK..........", //
    "KWK.........", //
    "KWWK........", //
    "KWWWK.......", //
    "KWWWWK......", //
    "KWWWWWK.....", //
    "KWWWWWWK....", //
    "KWWWWWWWK...", //
    "KWWWWWWWWK..", //
    "KWWWWWWWWWK.", //
    "KWWWWWWWWWWK", //
    "KWWWWWWKKKKK", //
    "KWWWKWWK....", //
    "KWWKKWWK....", //
    "KWK..KWWK...", //
    "KK...KWWK...", //
    "K.....KWWK..", //
    "......KKK...", //
};
static_assert(sizeof cursorrows / sizeof cursorrows[0] == cursorheight, "one row per pixel row");
static const char cursorkeys[] = "KW";
static constexpr Tint cursortints[] = {BLACK, WHITE};

// The racer, nose to the right, exhaust flame at the left.
// K outline, R hull, r hull shade, W stripe, G engine, g engine shade, B canopy, b glint,
// Y and O flame; '.' is transparent.
static const char *const craftrows[] = {
    // tail fin
    "......KKK.....................", //
    "......KRRK....................", //
    "......KRRRK...................", //
    "......KRRRRK..................", //
    "......KRRRRRKKKKKKK...........", //
    // canopy and upper hull
    ".....KKRRRRRRRRRRRRKKK........", //
    "....KGGKRRRRRRRRRKKBBBKK......", //
    "...KGGgKRRRRRRRRKBbbBBBBKK....", //
    "O..KGGgKWWWWWWWWKBBBBBBBBBKK..", //
    // engine, stripe and nose
    "YOOKGGgKRRRRRRRRRKKKKKKKKKRRK.", //
    "YYYKGGgKWWWWWWWWWWWWWWWWWWWWRK", //
    "YOOKGGgKRRRRRRRRRRRRRRRRRRRRK.", //
    "O..KGGgKrrrrrrrrrrrrrrrrrrKK..", //
    "...KGGgKrrrrrrrrrrrrrrrrKK....", //
    "....KGGKrrrrrrrrrrrrrrKK......", //
    // lower fin
    ".....KKrrrrrKKKKKKKKKK........", //
    "......KrrrrK..................", //
    "......KrrrK...................", //
    "......KKKK....................", //
};
static_assert(sizeof craftrows / sizeof craftrows[0] == playerheight, "one row per pixel row");
static const char craftkeys[] = "KRrWGgBbYO";
static constexpr Tint crafttints[] = {
    {20, 16, 24},    {230, 40, 32},  {150, 20, 24},   {250, 250, 250}, {176, 184, 196},
    {110, 116, 130}, {40, 110, 220}, {170, 220, 255}, {255, 236, 64},  {255, 140, 20},
};
static_assert(sizeof crafttints / sizeof crafttints[0] == sizeof craftkeys - 1, "a tint per key");

// The obstacle: a wooden crate with a cross brace. Every pixel is painted.
// K outline, L light wood, M wood, D dark wood.
static const char *const drodrows[] = {
    "KKKKKKKKKKKKKKKK", //
    "KLLLLLLLLLLLLLLK", //
    "KLDDDDDDDDDDDDLK", //
    "KLDLLMMMMMMLLDLK", //
    "KLDMLLMMMMLLMDLK", //
    "KLDMMLLMMLLMMDLK", //
    "KLDMMMLLLLMMMDLK", //
    "KLDMMMMLLMMMMDLK", //
    "KLDMMMMLLMMMMDLK", //
    "KLDMMMLLLLMMMDLK", //
    "KLDMMLLMMLLMMDLK", //
    "KLDMLLMMMMLLMDLK", //
    "KLDLLMMMMMMLLDLK", //
    "KLDDDDDDDDDDDDLK", //
    "KLLLLLLLLLLLLLLK", //
    "KKKKKKKKKKKKKKKK", //
};
static_assert(sizeof drodrows / sizeof drodrows[0] == drodheight, "one row per pixel row");
static const char drodkeys[] = "KLMD";
static constexpr Tint drodtints[] = {{48, 26, 10}, {240, 180, 96}, {204, 132, 60}, {140, 78, 30}};

// Fills with the mask colour, then paints the rows over it; checks every row's width.
static void PaintSprite(BITMAP *bmp, const char *const *rows, int count, const char *keys,
                        const Tint *tints)
{
    clear_to_color(bmp, Colour(MASKPINK));
    for (int j = 0; j < count; j++)
        if (static_cast<int>(std::strlen(rows[j])) != bmp->w) {
            std::fprintf(stderr, "sprite row %d is not %d pixels wide\n", j, bmp->w);
            std::exit(1);
        }
    PixelArt(bmp, 0, 0, rows, count, keys, tints);
}

void PaintCursor(BITMAP *bmp)
{
    PaintSprite(bmp, cursorrows, cursorheight, cursorkeys, cursortints);
}

void PaintCraft(BITMAP *bmp)
{
    PaintSprite(bmp, craftrows, playerheight, craftkeys, crafttints);
}

void PaintDrod(BITMAP *bmp)
{
    PaintSprite(bmp, drodrows, drodheight, drodkeys, drodtints);
}
