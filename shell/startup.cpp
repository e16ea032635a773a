// The last start-up steps before the clock runs: colours, the first sounds, the desktop.
#include "shell/startup.h"

#include <allegro.h>

#include "audio/sound.h"
#include "scene/clock.h"
#include "shell/assets.h"
#include "shell/backbuf.h"
#include "shell/layout.h"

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
