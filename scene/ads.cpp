// Pop-up ads: the trigger, the window, its taskbar button and its closing.
#include "scene/ads.h"
bool windowvisible;
int adwindowtype, windowx = 296, windowy = 369;
void AdCloseTravel() {}
void AdTrigger() {}
void DrawAd() {}
void HideAd() {}
