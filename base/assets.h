// The fourteen images the desktop is drawn from, and their loader.
#pragma once

#include <allegro.h>

extern BITMAP *bg;                // the desktop with nothing open
extern BITMAP *pausebtn;          // player bar button once the video has ended
extern BITMAP *progressbtn;       // player bar knob
extern BITMAP *cursor;            // mouse pointer, masked
extern BITMAP *adwindow1;         // pop-up ad, type 0
extern BITMAP *adwindow2;         // pop-up ad, type 1
extern BITMAP *adbar;             // the ad's taskbar button
extern BITMAP *playerbmp;         // the craft, masked
extern BITMAP *drodbmp;           // an obstacle
extern BITMAP *imwindow;          // chat window without text
extern BITMAP *imbar;             // the chat's taskbar button
extern BITMAP *iedeselect;        // the browser's taskbar button, deselected
extern BITMAP *startmenu;         // open start menu
extern BITMAP *startmenuselected; // open start menu with an entry highlighted

// One image the game loads: where from, into which global, and the size it is drawn at.
struct ImageAsset {
    BITMAP **slot;
    const char *path;
    int w, h;
    bool masked;
};

constexpr int IMAGECOUNT = 14;
extern const ImageAsset imageassets[IMAGECOUNT];

// Loads all images in table order. Returns nullptr on success; otherwise the path of the
// first image that is missing, unreadable or not of its size, with every slot left empty.
// Called by start-up; tests call it from a run folder.
const char *LoadImages();

// Frees every loaded image and empties the slots. Called by tests and by a failed start-up.
void FreeImages();
