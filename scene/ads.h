// Pop-up ads: the trigger, the window, its taskbar button and its closing.
#pragma once

extern bool windowvisible; // an ad window is shown
extern int adwindowtype;   // 0: adwindow1, otherwise adwindow2
extern int windowx;        // screen x of the ad window's left edge
extern int windowy;        // screen y of the ad window's top edge

// Tick step 2: the cursor's travel to the open ad's close box. Called by DoLogic.
void AdCloseTravel();

// Video-second step 9: maybe open an ad. Called by DoLogic.
void AdTrigger();

// Frame step 2: the open ad. Called by DrawEverything.
void DrawAd();

// Closes the ad and restores what it covered. Called by AdCloseTravel on arrival.
void HideAd();
