// The graphics driver: the screen is a bitmap in memory, whose changed rows go to the page's
// <canvas> each time the program rests.
#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/web/web.h"

namespace
{

constexpr int WIDTH = 1024, HEIGHT = 768, DEPTH = 32; // the canvas's size and format
constexpr uint32_t OPAQUE = 0xff000000;               // alpha 255 in the canvas's byte order

std::vector<uint32_t> pixels; // the screen's memory: rows of R, G, B, A bytes, as the canvas
int firstdirty = HEIGHT;      // the band of rows drawn since the last present
int lastdirty = -1;

// Every drawing routine of Allegro asks for a row's address before it writes there: that is
// where the driver learns which rows changed.
uintptr_t WriteLine(BITMAP *bmp, int line)
{
    firstdirty = std::min(firstdirty, line);
    lastdirty = std::max(lastdirty, line);
    return reinterpret_cast<uintptr_t>(bmp->line[line]);
}

BITMAP *Init(int w, int h, int vw, int vh, int depth)
{
    if (w != WIDTH || h != HEIGHT || (vw && vw != w) || (vh && vh != h) || depth != DEPTH) {
        ustrzcpy(allegro_error, ALLEGRO_ERROR_SIZE, "the page's canvas is 1024x768 at 32 bits");
        return nullptr;
    }
    // Red in the lowest byte, as the canvas stores it: a row goes to the page as it is.
    _rgb_r_shift_32 = 0;
    _rgb_g_shift_32 = 8;
    _rgb_b_shift_32 = 16;
    _rgb_a_shift_32 = 24;
    pixels.assign(static_cast<size_t>(WIDTH) * HEIGHT, OPAQUE);
    BITMAP *bmp = _make_bitmap(WIDTH, HEIGHT, reinterpret_cast<uintptr_t>(pixels.data()), &gfx_web,
                               DEPTH, WIDTH * sizeof(uint32_t));
    if (!bmp) return nullptr;
    bmp->write_bank = reinterpret_cast<void *>(WriteLine);
    firstdirty = 0;
    lastdirty = HEIGHT - 1;
    return bmp;
}

void Exit(BITMAP *)
{
    pixels.clear();
    pixels.shrink_to_fit();
}

} // namespace

// The rows first..last (inclusive) of the screen, 4 bytes a pixel, drawn at their place.
EM_JS(void, PutRows, (const void *rows, int width, int first, int last), {
    const canvas = Module['canvas'];
    if (!canvas) return;
    const ctx = Module['qzContext'] || (Module['qzContext'] = canvas.getContext('2d'));
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, rows, width * 4 * (last - first + 1));
    ctx.putImageData(new ImageData(bytes, width, last - first + 1), 0, first);
});

void WebPresent()
{
    if (lastdirty < firstdirty || pixels.empty()) return;
    // The game makes its colours without alpha; the canvas would show them transparent.
    uint32_t *row = pixels.data() + static_cast<size_t>(firstdirty) * WIDTH;
    uint32_t *end = pixels.data() + static_cast<size_t>(lastdirty + 1) * WIDTH;
    for (uint32_t *p = row; p < end; p++)
        *p |= OPAQUE;
    PutRows(row, WIDTH, firstdirty, lastdirty);
    firstdirty = HEIGHT;
    lastdirty = -1;
}

// clang-format off
GFX_DRIVER gfx_web = {
    GFX_WEB, empty_string, empty_string, "Web canvas",
    Init, Exit,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, // scrolling, vsync, palette
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, // video and system bitmaps
    nullptr, nullptr, nullptr, nullptr,                   // no mouse
    nullptr, nullptr, nullptr,                            // drawing mode, video state
    nullptr, nullptr,                                     // blender, mode list
    WIDTH, HEIGHT,
    TRUE,                                                 // linear
    0, 0, 0, 0,                                           // no banks, no video memory
    FALSE, // the page decides how big the canvas shows, so Allegro's mode is full screen
};
// clang-format on
