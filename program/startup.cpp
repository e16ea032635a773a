// Start-up: the order of its steps, and the last ones before the clock runs: colours, the first
// sounds, the desktop.
#include "program/startup.h"

#include <allegro.h>

#include "audio/sound.h"
#include "base/assets.h"
#include "base/backbuf.h"
#include "base/layout.h"
#include "scene/playerbar.h"

namespace
{

constexpr int INTROMUSIC = 0;
constexpr int WELCOMECLIP = 0; // played here and nowhere else

} // namespace

void ShowDesktop()
{
    MakeBarColours();
    play_music(INTROMUSIC);
    play_narration(WELCOMECLIP);
    blit(bg, buffer, 0, 0, 0, 0, screenwidth, screenheight);
    MarkAllDirty();
}

bool StartUp(const StartupSteps &steps)
{
    if (!steps.library()) return false;
    steps.done("allegro started");
    // A sound failure ends the process, and it must do so before the screen mode changes.
    steps.sounds();
    steps.done("sounds loaded");
    steps.keyboard();
    steps.screen();
    steps.done("screen open");
    steps.pictures();
    steps.done("images loaded");
    steps.desktop();
    // Last: the video clock starts with the first tick, once everything is in place.
    steps.clock();
    steps.done("clock started");
    return true;
}
