// Small pictures for title bars, taskbar buttons, the start menu and the desktop.
#include "tools/images/icons.h"

// Icons are designed on a 16x16 grid of units; a 32-pixel icon draws every unit 2x2.
struct Grid {
    BITMAP *bmp;
    int x, y, k; // top-left corner and pixels per unit

    // Left pixel of unit column u: for example x = 100, k = 2 and u = 3 give pixel 106. Py does
    // the same for rows.
    int Px(int u) const { return x + u * k; }
    int Py(int v) const { return y + v * k; }

    // Units u0..u1 by v0..v1, both ends included.
    void Rect(int u0, int v0, int u1, int v1, Tint t) const
    {
        // The rectangle ends at the pixel before the next unit starts, so the last unit is filled
        // in full: with k = 2, units 4 to 7 fill pixels x + 8 to x + 15, which is eight pixels for
        // four units.
        rectfill(bmp, Px(u0), Py(v0), Px(u1 + 1) - 1, Py(v1 + 1) - 1, Colour(t));
    }
    void Frame(int u0, int v0, int u1, int v1, Tint t) const
    {
        // Four one-unit strips run along the edges and the inside is left as it was; each corner
        // unit is painted twice.
        Rect(u0, v0, u1, v0, t);
        Rect(u0, v1, u1, v1, t);
        Rect(u0, v0, u0, v1, t);
        Rect(u1, v0, u1, v1, t);
    }
    void Dot(int u, int v, Tint t) const { Rect(u, v, u, v, t); }
    // A line one unit thick.
    void Line(int u0, int v0, int u1, int v1, Tint t) const
    {
        // Draws k by k copies of the line, each shifted by one pixel, so at k = 2 the stroke is
        // two pixels thick in both directions. At k = 1 it is a single Allegro line.
        for (int i = 0; i < k; i++)
            for (int j = 0; j < k; j++)
                line(bmp, Px(u0) + i, Py(v0) + j, Px(u1) + i, Py(v1) + j, Colour(t));
    }
    // Discs and rings centred between units, so that (7.5, 7.5) is the middle of the icon.
    void Disc(int cu2, int cv2, int r, Tint t) const
    {
        // Centres are given in half units. cu2 = 15 is unit 7.5, placed at x + 15 * k / 2: that is
        // pixel x + 15 at k = 2, and pixel x + 7 at k = 1 because integer division drops the half.
        // The radius scales with k, so 7 units become 14 pixels at k = 2.
        circlefill(bmp, x + cu2 * k / 2, y + cv2 * k / 2, r * k, Colour(t));
    }
    void Ring(int cu2, int cv2, int r, Tint t) const
    {
        // Draws k circles, each one pixel smaller than the last, so the ring is k pixels thick and
        // grows inward from radius r * k.
        for (int i = 0; i < k; i++)
            circle(bmp, x + cu2 * k / 2, y + cv2 * k / 2, r * k - i, Colour(t));
    }
    void Tri(int u0, int v0, int u1, int v1, int u2, int v2, Tint t) const
    {
        // Each corner sits at the top-left pixel of its unit, not at the unit's middle, so at k =
        // 2 a triangle reaches only the first pixel of the units at its far corners.
        triangle(bmp, Px(u0), Py(v0), Px(u1), Py(v1), Px(u2), Py(v2), Colour(t));
    }
};

static Grid GridAt(BITMAP *bmp, int x, int y, int size)
{
    // Integer division: size 16 gives one pixel per unit and size 32 gives two. Sizes in between
    // round down, which leaves the rest of the square unpainted.
    return {bmp, x, y, size / 16};
}

// Colours the icons share
constexpr Tint OUTLINE{24, 24, 32};     // outlines of shapes
constexpr Tint SEA{36, 96, 210};        // the globe's water
constexpr Tint LAND{60, 176, 72};       // the globe's land
constexpr Tint GOLD{250, 196, 40};      // folders, keys, the sun
constexpr Tint AMBER{232, 120, 16};     // rings, rays and accents
constexpr Tint PAPER{250, 250, 244};    // pages and screens' frames
constexpr Tint STEEL{150, 156, 168};    // metal parts
constexpr Tint SCREENBLUE{40, 80, 170}; // monitor glass
constexpr Tint LEAF{40, 168, 64};       // the chat's first bubble
constexpr Tint SIGNALRED{210, 36, 30};  // power and alerts

void IconBrowser(BITMAP *bmp, int x, int y, int size)
{
    const Grid g = GridAt(bmp, x, y, size);
    // Later calls paint over earlier ones, so outlines go first and the fill goes over them one
    // unit smaller, leaving a one-unit rim. Here that is discs of radius 7 and 6 around the
    // middle.
    g.Disc(15, 15, 7, OUTLINE);
    g.Disc(15, 15, 6, SEA);
    g.Rect(4, 4, 7, 6, LAND);
    g.Rect(3, 7, 5, 9, LAND);
    g.Rect(9, 8, 11, 11, LAND);
    g.Rect(10, 3, 11, 4, LAND);
    // A single highlight unit on the water.
    g.Dot(5, 3, WHITE);
    // The ring crosses in front of the globe's lower half.
    g.Line(0, 11, 15, 5, AMBER);
    // This line runs one unit below the amber line, so the two lines form a band two units deep.
    g.Line(1, 12, 15, 6, GOLD);
}

void IconChat(BITMAP *bmp, int x, int y, int size)
{
    const Grid g = GridAt(bmp, x, y, size);
    g.Rect(0, 1, 10, 8, OUTLINE);
    g.Rect(1, 2, 9, 7, LEAF);
    // The first bubble's tail, hanging below that bubble's bottom edge at row 8.
    g.Tri(2, 8, 5, 8, 2, 11, OUTLINE);
    g.Rect(2, 4, 8, 4, WHITE);
    // The second bubble comes after the first, so it covers the first bubble's lower right, units
    // 5 to 10 by 6 to 8.
    g.Rect(5, 6, 15, 13, OUTLINE);
    g.Rect(6, 7, 14, 12, AMBER);
    g.Tri(11, 13, 14, 13, 14, 15, OUTLINE);
    g.Rect(8, 9, 12, 9, WHITE);
    g.Rect(8, 11, 11, 11, PAPER);
}

void IconAlert(BITMAP *bmp, int x, int y, int size)
{
    const Grid g = GridAt(bmp, x, y, size);
    g.Tri(8, 0, 0, 15, 15, 15, OUTLINE);
    // A smaller triangle inside the outline triangle, which leaves an outline rim around the gold.
    g.Tri(8, 2, 2, 14, 14, 14, GOLD);
    // The bar and the dot of the exclamation mark, each two units wide, drawn over the gold.
    g.Rect(7, 5, 8, 10, OUTLINE);
    g.Rect(7, 12, 8, 13, OUTLINE);
}

void IconSystem(BITMAP *bmp, int x, int y, int size)
{
    const Grid g = GridAt(bmp, x, y, size);
    // Four lines through the middle make eight rays, and the discs drawn after them hide the point
    // where the rays cross.
    g.Line(7, 0, 8, 15, AMBER);
    g.Line(0, 8, 15, 7, AMBER);
    g.Line(2, 2, 13, 13, AMBER);
    g.Line(13, 2, 2, 13, AMBER);
    g.Disc(15, 15, 5, SIGNALRED);
    g.Disc(15, 15, 4, GOLD);
    g.Rect(5, 5, 6, 6, WHITE);
}

void IconFolder(BITMAP *bmp, int x, int y, int size)
{
    const Grid g = GridAt(bmp, x, y, size);
    g.Rect(0, 3, 6, 14, OUTLINE);
    // The two outline rectangles overlap; the narrower, taller one sticks up to leave a tab at
    // rows 3 and 4 on the left.
    g.Rect(0, 5, 15, 14, OUTLINE);
    g.Rect(1, 4, 5, 6, GOLD);
    g.Rect(1, 6, 14, 13, GOLD);
    g.Rect(1, 7, 14, 7, PAPER);
    // Paints rows 9 to 13 over the gold in a colour halfway from GOLD to AMBER.
    g.Rect(2, 9, 14, 13, Mix(GOLD, AMBER, 1, 2));
}

void IconDocument(BITMAP *bmp, int x, int y, int size)
{
    const Grid g = GridAt(bmp, x, y, size);
    g.Rect(2, 0, 13, 15, OUTLINE);
    g.Rect(3, 1, 12, 14, PAPER);
    // A steel corner fold at the top right of the page.
    g.Tri(10, 1, 12, 1, 12, 3, STEEL);
    // Text lines on rows 4, 6, 8, 10 and 12; each ends at unit 11 except the last, which ends at
    // unit 8.
    for (int v = 4; v <= 12; v += 2)
        g.Rect(4, v, v == 12 ? 8 : 11, v, SEA);
}

void IconSettings(BITMAP *bmp, int x, int y, int size)
{
    const Grid g = GridAt(bmp, x, y, size);
    // Teeth first, then the wheel over their roots.
    g.Rect(6, 0, 9, 15, OUTLINE);
    g.Rect(0, 6, 15, 9, OUTLINE);
    // Diagonal teeth; together with the straight bars above, they put eight teeth around the
    // wheel.
    g.Line(2, 2, 13, 13, OUTLINE);
    g.Line(13, 2, 2, 13, OUTLINE);
    g.Disc(15, 15, 6, OUTLINE);
    g.Disc(15, 15, 5, STEEL);
    // A small outlined hole in the hub, painted last so that it shows over the steel.
    g.Disc(15, 15, 2, OUTLINE);
    g.Disc(15, 15, 1, PAPER);
}

void IconFind(BITMAP *bmp, int x, int y, int size)
{
    const Grid g = GridAt(bmp, x, y, size);
    // The handle is drawn first, so the lens disc drawn after it covers the handle's upper end.
    g.Line(9, 9, 14, 14, OUTLINE);
    g.Line(10, 9, 15, 14, AMBER);
    // The centre is at half-unit 12, which is unit 6, up and left of the middle. The lens fill is
    // two thirds of the way from sea to white.
    g.Disc(12, 12, 6, OUTLINE);
    g.Disc(12, 12, 5, Mix(SEA, WHITE, 2, 3));
    g.Rect(4, 3, 5, 4, WHITE);
}

void IconHelp(BITMAP *bmp, int x, int y, int size)
{
    const Grid g = GridAt(bmp, x, y, size);
    // The rectangles drawn after the disc build the mark: the top bar, the right side, a step
    // down, the stem and, set apart, the dot.
    g.Disc(15, 15, 7, OUTLINE);
    g.Disc(15, 15, 6, SEA);
    g.Rect(5, 3, 10, 4, WHITE);
    g.Rect(9, 4, 10, 7, WHITE);
    g.Rect(7, 7, 9, 8, WHITE);
    g.Rect(7, 9, 8, 9, WHITE);
    g.Rect(7, 11, 8, 12, WHITE);
}

void IconRun(BITMAP *bmp, int x, int y, int size)
{
    const Grid g = GridAt(bmp, x, y, size);
    g.Rect(3, 1, 15, 12, OUTLINE);
    g.Rect(4, 2, 14, 3, TITLEDARK);
    g.Rect(4, 4, 14, 11, PAPER);
    // The shaft runs from the bottom-left corner, and the triangle head drawn after it covers its
    // upper end; both are drawn over the window's paper.
    g.Line(0, 15, 8, 7, LEAF);
    g.Tri(5, 7, 9, 7, 9, 11, LEAF);
}

void IconLogOff(BITMAP *bmp, int x, int y, int size)
{
    const Grid g = GridAt(bmp, x, y, size);
    // A disc centred at unit 4.5 with a hole at unit (4, 4), then a diagonal bar and two small
    // squares along it.
    g.Disc(9, 9, 4, OUTLINE);
    g.Disc(9, 9, 3, GOLD);
    g.Dot(4, 4, OUTLINE);
    g.Line(6, 6, 14, 14, OUTLINE);
    g.Line(7, 6, 15, 14, GOLD);
    g.Rect(10, 12, 11, 13, OUTLINE);
    g.Rect(12, 10, 13, 11, OUTLINE);
}

void IconPower(BITMAP *bmp, int x, int y, int size)
{
    const Grid g = GridAt(bmp, x, y, size);
    g.Disc(15, 15, 7, OUTLINE);
    g.Disc(15, 15, 6, SIGNALRED);
    // The white ring is then cut at its top by the red block that follows, and the white bar drawn
    // last stands in that gap. This order is needed: drawn earlier, the bar would be covered by
    // the red.
    g.Ring(15, 15, 4, WHITE);
    g.Rect(6, 2, 9, 5, SIGNALRED);
    g.Rect(7, 2, 8, 8, WHITE);
}

void IconComputer(BITMAP *bmp, int x, int y, int size)
{
    const Grid g = GridAt(bmp, x, y, size);
    // Nested rectangles: the outline, a paper frame, the blue glass, and a highlight halfway from
    // the glass colour to white.
    g.Rect(1, 0, 14, 11, OUTLINE);
    g.Rect(2, 1, 13, 10, PAPER);
    g.Rect(3, 2, 12, 9, SCREENBLUE);
    g.Rect(4, 3, 7, 4, Mix(SCREENBLUE, WHITE, 1, 2));
    // The neck and base of the stand; the base is filled with FACE inside its outline.
    g.Rect(6, 12, 9, 12, OUTLINE);
    g.Rect(3, 13, 12, 15, OUTLINE);
    g.Rect(4, 13, 11, 14, FACE);
}

void IconTrash(BITMAP *bmp, int x, int y, int size)
{
    const Grid g = GridAt(bmp, x, y, size);
    g.Rect(2, 2, 13, 4, OUTLINE);
    g.Rect(3, 3, 12, 3, STEEL);
    g.Rect(6, 0, 9, 1, OUTLINE);
    // Two triangles that share the corners (3,5) and (11,15) together fill the four-sided body,
    // which is wider at the top (units 3 to 12) than at the bottom (units 4 to 11).
    g.Tri(3, 5, 12, 5, 11, 15, OUTLINE);
    g.Tri(3, 5, 4, 15, 11, 15, OUTLINE);
    g.Rect(4, 6, 10, 14, STEEL);
    // Grooves at units 5, 7 and 9, in a colour halfway between steel and outline.
    for (int u = 5; u <= 9; u += 2)
        g.Rect(u, 7, u, 13, Mix(STEEL, OUTLINE, 1, 2));
}

void IconPrograms(BITMAP *bmp, int x, int y, int size)
{
    const Grid g = GridAt(bmp, x, y, size);
    // Three windows, each 3 units right of and 3 units above the one before, drawn back to front.
    // For i = 0 the window spans units 0 to 9 by 9 to 15, with its title on rows 10 and 11; for i
    // = 2 it spans 6 to 15 by 3 to 9. Only the front window gets a paper body.
    for (int i = 0; i < 3; i++) {
        const int o = i * 3;
        g.Rect(o, 6 - o + 3, o + 9, 15 - o, OUTLINE);
        g.Rect(o + 1, 7 - o + 3, o + 8, 8 - o + 3, TITLEDARK);
        g.Rect(o + 1, 9 - o + 3, o + 8, 14 - o, i == 2 ? PAPER : FACE);
    }
}

void IconUpdate(BITMAP *bmp, int x, int y, int size)
{
    const Grid g = GridAt(bmp, x, y, size);
    // The globe is drawn in full first and the arrow is painted over it on the same grid, since
    // both calls use the same bitmap, corner and size.
    IconBrowser(bmp, x, y, size);
    g.Rect(10, 6, 13, 10, OUTLINE);
    g.Tri(8, 10, 15, 10, 11, 15, OUTLINE);
    g.Rect(11, 7, 12, 10, LEAF);
    g.Tri(10, 11, 13, 11, 11, 13, LEAF);
}

void IconSpeaker(BITMAP *bmp, int x, int y, int size)
{
    const Grid g = GridAt(bmp, x, y, size);
    // The body and cone go in outline first, then the steel face; the two bars to the right grow
    // taller the further out they are.
    g.Rect(2, 5, 5, 10, OUTLINE);
    g.Tri(5, 5, 10, 1, 10, 14, OUTLINE);
    g.Rect(3, 6, 4, 9, STEEL);
    g.Rect(12, 5, 12, 10, OUTLINE);
    g.Rect(14, 3, 14, 12, OUTLINE);
}

void IconNetwork(BITMAP *bmp, int x, int y, int size)
{
    const Grid g = GridAt(bmp, x, y, size);
    g.Rect(0, 0, 8, 6, OUTLINE);
    g.Rect(1, 1, 7, 5, SCREENBLUE);
    g.Rect(7, 8, 15, 14, OUTLINE);
    g.Rect(8, 9, 14, 13, SCREENBLUE);
    // An L-shaped link that runs from under the first screen down and right, stopping at unit 6,
    // next to the second screen's outline at unit 7.
    g.Line(4, 7, 4, 11, OUTLINE);
    g.Line(4, 11, 6, 11, OUTLINE);
}

void IconDesktop(BITMAP *bmp, int x, int y, int size)
{
    const Grid g = GridAt(bmp, x, y, size);
    g.Rect(0, 3, 15, 11, OUTLINE);
    // A colour halfway between LAND and SEA.
    g.Rect(1, 4, 14, 10, Mix(LAND, SEA, 1, 2));
    g.Rect(2, 5, 4, 6, PAPER);
    g.Rect(2, 8, 4, 9, GOLD);
    g.Rect(2, 12, 13, 13, OUTLINE);
    // Only row 12 is filled with FACE, so row 13 of the bar stays outline.
    g.Rect(3, 12, 12, 12, FACE);
}
