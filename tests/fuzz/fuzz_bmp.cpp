// Fuzz target: any bytes as one of the game's pictures, read by the game's BMP reader.
#include <allegro.h>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "base/bmpload.h"
#include "tests/fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) std::abort();
    set_color_depth(32);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *path = InputFile(data, size, ".bmp");
    if (!path) std::abort();
    PALETTE pal;
    BITMAP *bmp = LoadBmpFast(path, pal);
    if (!bmp) return 0;
    // The game copies whole pictures about: every row must be there, as long as the bitmap says.
    BITMAP *copy = create_bitmap_ex(32, bmp->w, bmp->h);
    if (copy) blit(bmp, copy, 0, 0, 0, 0, bmp->w, bmp->h);
    if (copy) destroy_bitmap(copy);
    destroy_bitmap(bmp);
    return 0;
}
