// Pop-up ads: the trigger, the window, its taskbar button and its closing.
#include "scene/ads.h"

#include <allegro.h>
#include <cstdlib>

#include "base/assets.h"
#include "base/backbuf.h"
#include "base/layout.h"
#include "scene/chat.h"
#include "scene/cursor.h"
#include "scene/playerbar.h"

bool windowvisible = false; // an ad window is shown
int adwindowtype = 0;       // 0: adwindow1, otherwise adwindow2
int windowx = 296;          // screen x of the ad window's left edge
int windowy = 369;          // screen y of the ad window's top edge

namespace
{

constexpr int ADCHANCE = 10;  // one video second in this many opens an ad
constexpr int ADXRANGE = 715; // windows may hang off the right edge...
constexpr int ADYRANGE = 547; // ...and off the bottom one
constexpr int LASTADMIN = 1;  // ads stop after 1:50
constexpr int LASTADSEC = 50;

FrameLayer adlayer; // the ad window as last painted

bool InAdTime()
{
    return curmins == 0 || (curmins == LASTADMIN && cursecs <= LASTADSEC);
}

void OpenAd()
{
    windowvisible = true;
    adwindowtype = rand() % 2;
    blit(adbar, buffer, 0, 0, adbarx, adbary, adbarwidth, adbarheight);
    MarkDirty(adbarx, adbary, adbarwidth, adbarheight);
    windowx = rand() % ADXRANGE;
    windowy = rand() % ADYRANGE;
}

} // namespace

void AdCloseTravel()
{
    if (!windowvisible) return;
    if (StepCursorToward(windowx + windowcloseoffsetx, windowy + windowcloseoffsety, true))
        HideAd();
}

void AdTrigger()
{
    if (IMing || windowvisible) return;
    // The chance is drawn every second, in and out of ad time, so the random sequence that
    // follows does not depend on the clock.
    if (rand() % ADCHANCE != 0) return;
    if (InAdTime()) OpenAd();
}

void DrawAd()
{
    if (!windowvisible) {
        adlayer = FrameLayer();
        return;
    }
    if (!BeginPaint(adlayer, adwindowtype, windowx, windowy, windowwidth, windowheight)) return;
    BITMAP *ad = adwindowtype == 0 ? adwindow1 : adwindow2;
    blit(ad, buffer, 0, 0, windowx, windowy, windowwidth, windowheight);
    EndPaint();
}

void HideAd()
{
    windowvisible = false;
    blit(bg, buffer, adbarx, adbary, adbarx, adbary, adbarwidth, adbarheight);
    MarkDirty(adbarx, adbary, adbarwidth, adbarheight);
    blit(bg, buffer, windowx, windowy, windowx, windowy, windowwidth, windowheight);
    MarkDirty(windowx, windowy, windowwidth, windowheight);
    DrawProgressBar();
}
