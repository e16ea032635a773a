// Screen layout and fixed sizes: every place the desktop script draws or aims at.
#pragma once

// The screen
constexpr int screenwidth = 1024;
constexpr int screenheight = 768;

// The video picture inside the browser; the mini-game plays in it
constexpr int xmargin = 110;
constexpr int ymargin = 251;
constexpr int width = 480;
constexpr int height = 360;

// Player bar under the video picture
constexpr int buttonx = 31;
constexpr int buttony = 612;
constexpr int buttonwidth = 28;
constexpr int buttonheight = 23;
constexpr int timetextx = 517;
constexpr int timetexty = 619;
constexpr int progresstopleftx = 71;
constexpr int progresstoplefty = 615;
constexpr int redfilltopleftx = 72;
constexpr int redfilltoplefty = 620;
constexpr int redfillbottomrightx = 497;
constexpr int redfillbottomrighty = 626;
constexpr int progressbottomrightx = 498;
constexpr int progressbottomrighty = 630;
constexpr int progressbuttonwidth = 14;
constexpr int progressbuttonheight = 16;
constexpr int progressbarmax = 130;

// Pop-up ad window and its close box, relative to the window
constexpr int windowwidth = 402;
constexpr int windowheight = 306;
constexpr int windowcloseoffsetx = 386;
constexpr int windowcloseoffsety = 11;

// Taskbar: the slot shared by the ad's and the chat's buttons, and the browser's button
constexpr int adbarx = 679;
constexpr int adbary = 742;
constexpr int adbarwidth = 160;
constexpr int adbarheight = 22;
constexpr int iebarx = 190;
constexpr int iebary = 742;

// Chat window
constexpr int imwinx = 470;
constexpr int imwiny = 171;
constexpr int imwinwidth = 406;
constexpr int imwinheight = 410;
constexpr int imcloseoffsetx = 391; // close box relative to the window
constexpr int imcloseoffsety = 12;

// Start button and start menu
constexpr int startbuttonx = 29;
constexpr int startbuttony = 753;
constexpr int startmenux = 0;
constexpr int startmenuy = 335;
constexpr int startmenuwidth = 255;
constexpr int startmenuheight = 433;

// Cursor image
constexpr int cursorwidth = 12;
constexpr int cursorheight = 19;

// Mini-game sprites and speeds
constexpr int playerwidth = 30;
constexpr int playerheight = 19;
constexpr int drodwidth = 16;
constexpr int drodheight = 16;
constexpr int pvel = 5;
constexpr int maxenemies = 200;

// Logic ticks per second, and ticks per video second
constexpr int updates_per_second = 30;

// Narration: cue table rows, and the crash and back-in clip groups
constexpr int CUECOUNT = 15;
constexpr int DIECOUNT = 5;
constexpr int DIEOFFSET = 22;
constexpr int RESTARTCOUNT = 5;
constexpr int RESTARTOFFSET = 27;

static_assert(startmenuy + startmenuheight == screenheight,
              "the start menu sits on the bottom edge");
static_assert(imwinx + imcloseoffsetx == 861 && imwiny + imcloseoffsety == 183,
              "the chat close box is the cursor's target");
