// The fixed order of one logic tick, one video second and one frame.
#include "scene/tickframe.h"

#include <allegro.h>

#include "base/backbuf.h"
#include "minigame/draw.h"
#include "minigame/game.h"
#include "scene/ads.h"
#include "scene/captions.h"
#include "scene/chat.h"
#include "scene/cursor.h"
#include "scene/endseq.h"
#include "scene/narration.h"
#include "scene/playerbar.h"

namespace
{

// Every 30th tick while the video runs. Steps before the minute wrap see 60 seconds of the
// old minute; the end of the video, the ads and the bar see the wrapped clock.
void VideoSecond()
{
    AdvanceClock();
    CueStep();
    ChatTrigger();
    EndKittyMode();
    ClosingLines();
    ClampPlayed();
    WrapMinute();
    EndOfVideo();
    AdTrigger();
    DrawProgressBar();
}

} // namespace

void DoLogic()
{
    GrowLoaded();
    AdCloseTravel();
    ChatCloseTravel();
    if (!gameover) {
        if (CountVideoTick()) VideoSecond();
    } else if (MovingMouseToStartButton) {
        StartButtonTravel();
    }
    GameLogic();
    CaptionTick();
}

void DrawEverything()
{
    DrawGame();
    DrawCaption();
    DrawAd();
    DrawChat();
    DrawStartMenu();
    DrawCursor();
    PresentFrame(screen);
}
