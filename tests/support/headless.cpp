// Headless Allegro for tests: memory bitmaps, the real images, and pixels read by component.
#include "tests/support/headless.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

#include "audio/sndlayer.h"
#include "audio/sndlayer_record.h"
#include "base/assets.h"
#include "base/backbuf.h"
#include "base/layout.h"
#include "scene/playerbar.h"

void StartAllegroOnly()
{
    // SYSTEM_NONE starts the library with no display or input drivers.
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    set_color_depth(32);
    // Later relative paths, such as the images', resolve against QZ_RUNDIR.
    ASSERT_EQ(chdir(QZ_RUNDIR), 0) << QZ_RUNDIR;
    SndRecordReset();
}

void StartHeadless()
{
    StartAllegroOnly();
    ASSERT_TRUE(CreateBuffers());
    // Without a display there is no screen; a memory bitmap stands in for it.
    screen = create_bitmap(screenwidth, screenheight);
    ASSERT_NE(screen, nullptr);
    clear_to_color(screen, makecol(0, 0, 0));
    // LoadImages answers the name of the image it could not load, or nullptr when all loaded.
    const char *bad = LoadImages();
    ASSERT_EQ(bad, nullptr) << "cannot load " << bad;
    MakeBarColours();
    blit(bg, buffer, 0, 0, 0, 0, screenwidth, screenheight);
    MarkAllDirty();
}

Rgb PixelAt(BITMAP *bmp, int x, int y)
{
    const int c = getpixel(bmp, x, y);
    // getr32 and friends read the value as 32-bit colour, the depth StartAllegroOnly sets.
    return {getr32(c), getg32(c), getb32(c)};
}

bool SameArea(BITMAP *a, int ax, int ay, BITMAP *b, int bx, int by, int w, int h)
{
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (!(PixelAt(a, ax + x, ay + y) == PixelAt(b, bx + x, by + y))) return false;
    return true;
}

bool SameRect(BITMAP *a, BITMAP *b, int x, int y, int w, int h)
{
    return SameArea(a, x, y, b, x, y, w, h);
}

void SaveForReview(BITMAP *bmp, const char *name)
{
    // No palette is passed; Allegro picks the file format from the name's extension.
    save_bitmap(name, bmp, nullptr);
}

bool SameBitmap(BITMAP *a, BITMAP *b)
{
    // Compares rows through line pointers, w*4 bytes each, so it holds only for 32-bit bitmaps and
    // ignores any row padding.
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; y++)
        if (std::memcmp(a->line[y], b->line[y], a->w * 4) != 0) return false;
    return true;
}
