// The painters of the game's fourteen pictures, one procedure per picture.
#pragma once

#include <allegro.h>

// Each paints its whole picture into `bmp`, a 32-bit memory bitmap of the size the game
// draws it at (base/assets.h). Called by the generator's table in main.cpp.

// desktop.cpp
void PaintBackground(BITMAP *bmp);        // bgimg2.bmp: wallpaper, browser and taskbar
void PaintPauseButton(BITMAP *bmp);       // pause.bmp: player button once the video ended
void PaintKnob(BITMAP *bmp);              // progressbutton.bmp: the player bar's knob
void PaintAdButton(BITMAP *bmp);          // ad.bmp: the ad's taskbar button
void PaintChatButton(BITMAP *bmp);        // yarvbar.bmp: the chat's taskbar button
void PaintBrowserButton(BITMAP *bmp);     // iedeselect.bmp: browser's button, deselected
void PaintStartMenu(BITMAP *bmp);         // startmenu.bmp
void PaintStartMenuSelected(BITMAP *bmp); // startmenuselected.bmp: "Shut Down..." lit

// popups.cpp
void PaintPrizeAd(BITMAP *bmp);    // adwindow1.bmp: the prize draw pop-up
void PaintBoosterAd(BITMAP *bmp);  // adwindow2.bmp: the slow-computer pop-up
void PaintChatWindow(BITMAP *bmp); // imwnd.bmp: the conversation window with Yarv

// sprites.cpp
void PaintCursor(BITMAP *bmp); // cursor.bmp: the arrow pointer, masked
void PaintCraft(BITMAP *bmp);  // player.bmp: the racer facing right, masked
void PaintDrod(BITMAP *bmp);   // drod.bmp: an obstacle crate

// appicon.cpp
// The game's icon in a square `bmp` of any size, magenta where transparent. Called by main.cpp
// for the launcher's sizes.
void PaintAppIcon(BITMAP *bmp);
