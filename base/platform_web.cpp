// The browser: the web drivers draw into the page's canvas, and failures show on the page.
#include "base/platform.h"

#include <emscripten.h>

#include <cstdio>

namespace
{

constexpr int windowdrivers[] = {0}; // the canvas is the only screen there is

} // namespace

// The page shows the text where the game would have been.
EM_JS(void, ShowOnPage, (const char *text), {
    const show = Module['qzFailure'];
    if (show) show(UTF8ToString(text));
});

const int *WindowDrivers()
{
    return windowdrivers;
}

void ShowStartupFailure(const char *text)
{
    std::fprintf(stderr, "quibberzap: %s\n", text);
    ShowOnPage(text);
}

// The canvas keeps what it was given, hidden or not.
void WatchScreen() {}

bool ScreenLost()
{
    return false;
}
