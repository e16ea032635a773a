// Small pictures for title bars, taskbar buttons, the start menu and the desktop.
#pragma once

#include "tools/images/paint.h"

// Each draws into the square of side `size` (16 or 32) whose top-left corner is (x, y);
// everything outside the picture's shape is left as it was.
// Called by the painters of windows, taskbar buttons, the start menu and the background.
void IconBrowser(BITMAP *bmp, int x, int y, int size);  // Voyant, the web browser: a ringed globe
void IconChat(BITMAP *bmp, int x, int y, int size);     // Parley Pager: two speech bubbles
void IconAlert(BITMAP *bmp, int x, int y, int size);    // a warning triangle
void IconSystem(BITMAP *bmp, int x, int y, int size);   // Lumora, the operating system: a sun
void IconFolder(BITMAP *bmp, int x, int y, int size);   // a folder
void IconDocument(BITMAP *bmp, int x, int y, int size); // a written page
void IconSettings(BITMAP *bmp, int x, int y, int size); // a cog wheel
void IconFind(BITMAP *bmp, int x, int y, int size);     // a magnifying glass
void IconHelp(BITMAP *bmp, int x, int y, int size);     // a question mark
void IconRun(BITMAP *bmp, int x, int y, int size);      // a window with an arrow into it
void IconLogOff(BITMAP *bmp, int x, int y, int size);   // a key
void IconPower(BITMAP *bmp, int x, int y, int size);    // a power switch
void IconComputer(BITMAP *bmp, int x, int y, int size); // a monitor
void IconTrash(BITMAP *bmp, int x, int y, int size);    // a waste bin
void IconPrograms(BITMAP *bmp, int x, int y, int size); // a stack of windows
void IconUpdate(BITMAP *bmp, int x, int y, int size);   // a globe with a download arrow
void IconSpeaker(BITMAP *bmp, int x, int y, int size);  // a loudspeaker, for the tray
void IconNetwork(BITMAP *bmp, int x, int y, int size);  // two linked screens, for the tray
void IconDesktop(BITMAP *bmp, int x, int y, int size);  // a desk with a blotter: show desktop
