// Linux: a window through the autodetected X11 driver; failures go to standard error only.
#include "base/platform.h"

#include <allegro.h>
#include <cstdio>

namespace
{

constexpr int windowdrivers[] = {GFX_AUTODETECT_WINDOWED, 0}; // X11 picks its own

} // namespace

const int *WindowDrivers()
{
    return windowdrivers;
}

void ShowStartupFailure(const char *text)
{
    std::fprintf(stderr, "quibberzap: %s\n", text);
}

// X11 keeps the picture in the game's own image and shows it again by itself.
void WatchScreen() {}

bool ScreenLost()
{
    return false;
}

// A look without a pad opens /dev/input/js0 and /dev/js0 and finds neither: some microseconds.
int PadRetryTicks()
{
    return 150;
}

// No captions control but the game's own C key.
void OfferCaptions(const CaptionsHooks &) {}
