// Drawing helpers shared by every picture: colours, bevelled boxes, gradients, text, windows.
#include "tools/images/paint.h"

#include <cstring>

int Colour(Tint t)
{
    // makecol packs for the colour depth set at the moment of the call, so colours are packed at
    // drawing time rather than kept as packed ints.
    return makecol(t.r, t.g, t.b);
}

Tint Mix(Tint a, Tint b, int num, int den)
{
    // Uses integer arithmetic that truncates toward zero. Mix(GOLD, AMBER, 1, 2) gives red 250 +
    // (232 - 250) / 2 = 241, green 158 and blue 28. num = 0 returns a, num = den returns b, and
    // den must not be zero.
    return {a.r + (b.r - a.r) * num / den, a.g + (b.g - a.g) * num / den,
            a.b + (b.b - a.b) * num / den};
}

void Box(BITMAP *bmp, int x, int y, int w, int h, Tint t)
{
    // Converts the width and height into rectfill's inclusive far corner.
    rectfill(bmp, x, y, x + w - 1, y + h - 1, Colour(t));
}

void Edge(BITMAP *bmp, int x, int y, int w, int h, Tint tl, Tint br)
{
    // Top and left are drawn first, then bottom and right, so the top-right and bottom-left
    // corners end up in br and only the top-left corner keeps tl.
    hline(bmp, x, y, x + w - 1, Colour(tl));
    vline(bmp, x, y, y + h - 1, Colour(tl));
    hline(bmp, x, y + h - 1, x + w - 1, Colour(br));
    vline(bmp, x + w - 1, y, y + h - 1, Colour(br));
}

void Bevel(BITMAP *bmp, int x, int y, int w, int h, bool raised)
{
    if (raised) {
        // Two nested one-pixel edges. A sunken bevel swaps the roles, putting dark on the outer
        // top and left and light on the bottom and right.
        Edge(bmp, x, y, w, h, FACE, DARKEDGE);
        Edge(bmp, x + 1, y + 1, w - 2, h - 2, WHITE, SHADOW);
    } else {
        Edge(bmp, x, y, w, h, SHADOW, WHITE);
        Edge(bmp, x + 1, y + 1, w - 2, h - 2, DARKEDGE, FACE);
    }
}

void Button(BITMAP *bmp, int x, int y, int w, int h, bool raised)
{
    // The fill must come before the bevel, or it would paint over the bevel.
    Box(bmp, x, y, w, h, FACE);
    Bevel(bmp, x, y, w, h, raised);
}

void Field(BITMAP *bmp, int x, int y, int w, int h, Tint fill)
{
    Box(bmp, x, y, w, h, fill);
    Bevel(bmp, x, y, w, h, false);
}

void Etch(BITMAP *bmp, int x, int y, int length, bool vertical)
{
    if (vertical) {
        // A shadow line, then a white line beside it, each length pixels long from (x, y).
        vline(bmp, x, y, y + length - 1, Colour(SHADOW));
        vline(bmp, x + 1, y, y + length - 1, Colour(WHITE));
    } else {
        hline(bmp, x, y, x + length - 1, Colour(SHADOW));
        hline(bmp, x, y + 1, x + length - 1, Colour(WHITE));
    }
}

void VGradient(BITMAP *bmp, int x, int y, int w, int h, Tint from, Tint to)
{
    // Dividing by h - 1 makes the last row exactly `to`: with h = 5 the rows are 0, 1/4, 2/4, 3/4
    // and 4/4 of the way. When h = 1 the divisor becomes 1, so the single row is `from` and there
    // is no division by zero.
    for (int i = 0; i < h; i++)
        hline(bmp, x, y + i, x + w - 1, Colour(Mix(from, to, i, h > 1 ? h - 1 : 1)));
}

void HGradient(BITMAP *bmp, int x, int y, int w, int h, Tint from, Tint to)
{
    for (int i = 0; i < w; i++)
        vline(bmp, x + i, y, y + h - 1, Colour(Mix(from, to, i, w > 1 ? w - 1 : 1)));
}

void Dither(BITMAP *bmp, int x, int y, int w, int h, Tint a, Tint b)
{
    // Both colours are packed once, outside the loops. Cells where i + j is even get a, so the
    // area's top-left pixel is always a.
    const int ca = Colour(a), cb = Colour(b);
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++)
            putpixel(bmp, x + i, y + j, ((i + j) & 1) ? cb : ca);
}

void Text(BITMAP *bmp, int x, int y, Tint t, const char *s)
{
    // A background of -1 makes textout_ex leave the pixels behind the letters untouched.
    textout_ex(bmp, font, s, x, y, Colour(t), -1);
}

void BoldText(BITMAP *bmp, int x, int y, Tint t, const char *s)
{
    Text(bmp, x, y, t, s);
    Text(bmp, x + 1, y, t, s);
}

int TextWidth(const char *s, int scale)
{
    // Counts bytes, so it takes every character to be one CHARW-wide cell of the fixed 8x8 font.
    return static_cast<int>(std::strlen(s)) * CHARW * scale;
}

// Calls `plot(gx, gy)` for every lit pixel of the 8x8 rendering of `s`. The font is drawn
// once into a scratch bitmap because Allegro gives no direct access to glyph bits.
template <typename Plot> static void ForEachLitPixel(const char *s, Plot plot)
{
    const int w = TextWidth(s, 1);
    // Empty text returns before a zero-width bitmap is created.
    if (w == 0) return;
    BITMAP *scratch = create_bitmap(w, 8);
    // Clearing to 0 and then drawing in white lets any nonzero pixel count as lit, whatever the
    // packed format.
    clear_to_color(scratch, 0);
    textout_ex(scratch, font, s, 0, 0, makecol(255, 255, 255), -1);
    for (int gy = 0; gy < 8; gy++)
        for (int gx = 0; gx < w; gx++)
            if (getpixel(scratch, gx, gy) != 0) plot(gx, gy);
    destroy_bitmap(scratch);
}

void BigText(BITMAP *bmp, int x, int y, int scale, Tint t, Tint shadow, const char *s)
{
    const int c = Colour(t), cs = Colour(shadow);
    // The colours are compared after packing, so two Tints that pack to the same value also count
    // as no shadow.
    const bool hasshadow = c != cs;
    // The shadow offset is half a cell when magnified and one pixel at scale 1: scale 4 gives 2,
    // and scale 3 gives 1.
    const int off = scale > 1 ? scale / 2 : 1;
    // The shadow is drawn first so the text drawn over it covers the overlap; each lit glyph pixel
    // becomes a scale by scale square.
    if (hasshadow)
        ForEachLitPixel(s, [&](int gx, int gy) {
            rectfill(bmp, x + gx * scale + off, y + gy * scale + off,
                     x + gx * scale + off + scale - 1, y + gy * scale + off + scale - 1, cs);
        });
    ForEachLitPixel(s, [&](int gx, int gy) {
        rectfill(bmp, x + gx * scale, y + gy * scale, x + gx * scale + scale - 1,
                 y + gy * scale + scale - 1, c);
    });
}

void UpText(BITMAP *bmp, int x, int bottom, int scale, Tint t, const char *s)
{
    const int c = Colour(t);
    // Turning a quarter anticlockwise sends glyph column gx to row bottom - gx and glyph
    // row gy to column x + gy, so the text reads from the bottom up.
    ForEachLitPixel(s, [&](int gx, int gy) {
        // For example, gx = 0 at scale 2 gives a square covering rows bottom - 1 to bottom.
        rectfill(bmp, x + gy * scale, bottom - gx * scale - scale + 1, x + gy * scale + scale - 1,
                 bottom - gx * scale, c);
    });
}

void CaptionButton(BITMAP *bmp, int x, int y, char glyph)
{
    Button(bmp, x, y, CAPTIONW, CAPTIONH, true);
    const int k = Colour(BLACK);
    switch (glyph) {
    case '_':
        // Minimise: a bar two pixels thick near the bottom of the button.
        rectfill(bmp, x + 4, y + 9, x + 9, y + 10, k);
        break;
    case 'o':
        rect(bmp, x + 3, y + 2, x + 11, y + 10, k);
        // Doubles the maximise box's top edge into a title strip two pixels thick.
        hline(bmp, x + 3, y + 3, x + 11, k);
        break;
    default:
        // Two pixels thick, as a close cross reads at a glance.
        for (int i = 0; i < 7; i++) {
            // Seven steps from y + 3 to y + 9, each two pixels wide, with one stroke going right
            // and the other going left. Any glyph other than '_' and 'o' gets this cross.
            rectfill(bmp, x + 4 + i, y + 3 + i, x + 5 + i, y + 3 + i, k);
            rectfill(bmp, x + 10 - i, y + 3 + i, x + 11 - i, y + 3 + i, k);
        }
        break;
    }
}

void TitleBar(BITMAP *bmp, int x, int y, int w, const char *title, IconFn icon, bool active)
{
    HGradient(bmp, x, y, w, TITLEHEIGHT, active ? TITLEDARK : TITLEGREY,
              active ? TITLELIGHT : TITLEPALE);
    // Without an icon the text starts at x + 4; with one it starts at x + 21, which clears the
    // 16-pixel icon at x + 1 and leaves a gap.
    int textx = x + 4;
    if (icon) {
        icon(bmp, x + 1, y + 1, 16);
        textx = x + 21;
    }
    BoldText(bmp, textx, y + 5, active ? WHITE : FACE, title);
    // The buttons are laid out right to left, CAPTIONW + 2 apart: for x = 4 and w = 392, the close
    // box is at 378, maximise at 360 and minimise at 342. They are drawn after the title, so they
    // cover any title that runs into them.
    const int closex = CloseBoxX(x, w);
    CaptionButton(bmp, closex, y + 2, 'x');
    CaptionButton(bmp, closex - 2 - CAPTIONW, y + 2, 'o');
    CaptionButton(bmp, closex - 2 - 2 * CAPTIONW, y + 2, '_');
}

void WindowFrame(BITMAP *bmp, const char *title, IconFn icon, bool active)
{
    Box(bmp, 0, 0, bmp->w, bmp->h, FACE);
    Bevel(bmp, 0, 0, bmp->w, bmp->h, true);
    // The bar sits four pixels in, inside the two-pixel bevel, and is eight pixels narrower than
    // the bitmap.
    TitleBar(bmp, 4, 4, bmp->w - 8, title, icon, active);
}

void TaskButton(BITMAP *bmp, int x, int y, const char *label, IconFn icon, bool pressed)
{
    constexpr int w = 160, h = 22;
    Box(bmp, x, y, w, h, FACE);
    if (pressed) {
        // The dither fills only the area inside the two-pixel border, which is drawn next with
        // black and shadow on the top and left.
        Dither(bmp, x + 2, y + 2, w - 4, h - 4, WHITE, FACE);
        Edge(bmp, x, y, w, h, BLACK, WHITE);
        Edge(bmp, x + 1, y + 1, w - 2, h - 2, SHADOW, FACE);
    } else {
        Bevel(bmp, x, y, w, h, true);
    }
    // A pressed button shows its content one pixel down and right, as if pushed in.
    const int push = pressed ? 1 : 0;
    icon(bmp, x + 4 + push, y + 3 + push, 16);
    if (pressed)
        BoldText(bmp, x + 24 + push, y + 7 + push, BLACK, label);
    else
        Text(bmp, x + 24, y + 7, BLACK, label);
}

void PixelArt(BITMAP *bmp, int x, int y, const char *const *rows, int count, const char *keys,
              const Tint *tints)
{
    for (int j = 0; j < count; j++)
        for (int i = 0; rows[j][i] != '\0'; i++) {
            // strchr finds the first match, so if a key is listed twice only its first tint is
            // used. The match's offset in keys is the index into tints. The loop stops at each
            // row's terminator, so rows may differ in length.
            const char *k = std::strchr(keys, rows[j][i]);
            if (k) putpixel(bmp, x + i, y + j, Colour(tints[k - keys]));
        }
}
