// The copy of the back buffer's changed rectangles to the screen, 1:1 or scaled to fill it.
//
// Scaling is area-weighted: each screen pixel takes the source pixels under it in proportion
// to how much of it they cover. The factor is at least 1, so a screen pixel covers at most two
// source pixels per axis, and every source pixel gets the same total width on screen: no
// doubled columns, no blur beyond one pixel at each edge. At whole factors it is a pure pixel
// repeat.
#include "base/screen.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/layout.h"

namespace
{

// One axis of the scale, as tables built once per screen size.
struct Axis {
    std::vector<int> src;    // per screen pixel: the first source pixel under it
    std::vector<int> weight; // per screen pixel: the share of the next source pixel, in 1/256
    std::vector<int> first;  // per source pixel: the first screen pixel it feeds
    std::vector<int> end;    // per source pixel: one past the last screen pixel it feeds
};

constexpr int ONE = 256;     // a whole weight
constexpr int BANDROWS = 16; // screen rows scaled before each copy to the target
constexpr int DEPTH = 32;    // the only pixel size the scaler reads and writes

int fittedw = -1, fittedh = -1; // target size the tables below were built for
Placement placed;               // where the picture lands on that target
Axis across, down;              // the two axes' tables
std::vector<uint32_t> rows[2];  // two source rows scaled across, for blending down
int rowsource[2];               // the source row each of `rows` holds, -1 for none
BITMAP *band = nullptr;         // BANDROWS rows of scaled picture on their way to the target

bool OneToOne()
{
    return placed.w == screenwidth && placed.h == screenheight;
}

// Screen pixel i covers source [i * srclen / outlen, (i + 1) * srclen / outlen); in units of
// 1 / outlen that is [i * srclen, (i + 1) * srclen), exact in integers.
void BuildAxis(Axis &axis, int srclen, int outlen)
{
    axis.src.assign(outlen, 0);
    axis.weight.assign(outlen, 0);
    axis.first.assign(srclen, outlen);
    axis.end.assign(srclen, 0);
    for (int i = 0; i < outlen; i++) {
        const long left = static_cast<long>(i) * srclen, right = left + srclen;
        int a = static_cast<int>(left / outlen);
        const long boundary = static_cast<long>(a + 1) * outlen;
        int w = right > boundary
                    ? static_cast<int>(((right - boundary) * ONE + srclen / 2) / srclen)
                    : 0;
        if (w == ONE) { // all but a sliver of the next one: take it whole
            a++;
            w = 0;
        }
        axis.src[i] = a;
        axis.weight[i] = w;
        for (int s = a; s <= a + (w > 0); s++) {
            axis.first[s] = std::min(axis.first[s], i);
            axis.end[s] = std::max(axis.end[s], i + 1);
        }
    }
}

void Fit(int w, int h)
{
    fittedw = w;
    fittedh = h;
    placed = PlaceOn(w, h);
    if (band) destroy_bitmap(band);
    band = nullptr;
    if (OneToOne()) return;
    BuildAxis(across, screenwidth, placed.w);
    BuildAxis(down, screenheight, placed.h);
    rows[0].assign(placed.w, 0);
    rows[1].assign(placed.w, 0);
    band = create_bitmap_ex(DEPTH, placed.w, BANDROWS);
}

// p and q mixed, q weighing w / 256: red with blue and alpha with green, two at a time.
inline uint32_t Mix(uint32_t p, uint32_t q, uint32_t w)
{
    const uint32_t rb = ((p & 0xff00ff) * (ONE - w) + (q & 0xff00ff) * w) >> 8 & 0xff00ff;
    const uint32_t ag =
        (((p >> 8) & 0xff00ff) * (ONE - w) + ((q >> 8) & 0xff00ff) * w) & 0xff00ff00;
    return rb | ag;
}

// Source row y scaled across into one of `rows`, screen columns [x0, x1) only.
const uint32_t *RowAcross(BITMAP *src, int y, int x0, int x1)
{
    for (int r = 0; r < 2; r++)
        if (rowsource[r] == y) return rows[r].data();
    // The older of the two is not needed again: screen rows only move down.
    const int r = rowsource[0] < rowsource[1] ? 0 : 1;
    const uint32_t *in = reinterpret_cast<const uint32_t *>(src->line[y]);
    uint32_t *out = rows[r].data();
    const int *from = across.src.data(), *weight = across.weight.data();
    for (int x = x0; x < x1; x++) {
        const int a = from[x], w = weight[x];
        out[x] = w ? Mix(in[a], in[a + 1], w) : in[a];
    }
    rowsource[r] = y;
    return out;
}

void ScaleRect(BITMAP *src, BITMAP *target, int x, int y, int w, int h)
{
    const int x0 = across.first[x], x1 = across.end[x + w - 1];
    const int y0 = down.first[y], y1 = down.end[y + h - 1];
    rowsource[0] = rowsource[1] = -1;
    for (int top = y0; top < y1; top += BANDROWS) {
        const int bottom = std::min(top + BANDROWS, y1);
        for (int j = top; j < bottom; j++) {
            const int a = down.src[j], wy = down.weight[j];
            const uint32_t *upper = RowAcross(src, a, x0, x1);
            uint32_t *out = reinterpret_cast<uint32_t *>(band->line[j - top]);
            if (wy == 0) {
                std::copy(upper + x0, upper + x1, out + x0);
                continue;
            }
            const uint32_t *lower = RowAcross(src, a + 1, x0, x1);
            for (int i = x0; i < x1; i++)
                out[i] = Mix(upper[i], lower[i], wy);
        }
        blit(band, target, x0, 0, placed.x + x0, placed.y + top, x1 - x0, bottom - top);
    }
}

} // namespace

Placement PlaceOn(int w, int h)
{
    // Wider than 4:3: the height decides; otherwise the width does.
    Placement p = w * screenheight > h * screenwidth
                      ? Placement{0, 0, h * screenwidth / screenheight, h}
                      : Placement{0, 0, w, w * screenheight / screenwidth};
    if (p.w < screenwidth || p.h < screenheight) p = {0, 0, screenwidth, screenheight};
    p.x = std::max(0, (w - p.w) / 2);
    p.y = std::max(0, (h - p.h) / 2);
    return p;
}

void ShowRect(BITMAP *src, BITMAP *target, int x, int y, int w, int h)
{
    // Only rectangles inside the picture have screen pixels to feed.
    const int right = std::min(x + w, screenwidth), bottom = std::min(y + h, screenheight);
    x = std::max(x, 0);
    y = std::max(y, 0);
    w = right - x;
    h = bottom - y;
    if (w <= 0 || h <= 0) return;
    if (target->w != fittedw || target->h != fittedh) Fit(target->w, target->h);
    if (OneToOne()) {
        blit(src, target, x, y, placed.x + x, placed.y + y, w, h);
        return;
    }
    if (!band || bitmap_color_depth(src) != DEPTH) { // out of memory, or a picture we cannot read
        stretch_blit(src, target, 0, 0, screenwidth, screenheight, placed.x, placed.y, placed.w,
                     placed.h);
        return;
    }
    ScaleRect(src, target, x, y, w, h);
}

void PaintBars(BITMAP *target)
{
    const Placement p = PlaceOn(target->w, target->h);
    const int black = makecol_depth(bitmap_color_depth(target), 0, 0, 0);
    const int right = p.x + p.w, bottom = p.y + p.h;
    if (p.y > 0) rectfill(target, 0, 0, target->w - 1, p.y - 1, black);
    if (bottom < target->h) rectfill(target, 0, bottom, target->w - 1, target->h - 1, black);
    if (p.x > 0) rectfill(target, 0, p.y, p.x - 1, bottom - 1, black);
    if (right < target->w) rectfill(target, right, p.y, target->w - 1, bottom - 1, black);
}
