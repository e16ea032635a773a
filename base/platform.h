// What differs between the systems the game runs on, behind one small interface:
// platform_posix.cpp serves Linux, platform_windows.cpp Windows, platform_web.cpp the browser.
#pragma once

// Graphics drivers to try, in order, for a window when full screen is refused; the list ends
// with 0. Called by start-up's graphics mode.
const int *WindowDrivers();

// Tells the player why the game cannot start, in words they can act on: always on standard
// error, and in a message box where the system has one. Called by main's start-up failures.
void ShowStartupFailure(const char *text);

// Starts watching for the screen losing what it shows, as a full-screen picture does on
// Windows when the player switches away and back. Called by start-up once the mode is set.
void WatchScreen();

// True, once, after the screen lost what it showed: the whole picture must reach it again.
// Called by main before each frame.
bool ScreenLost();

// While no gamepad has been found, how many logic ticks pass between two looks for one (Allegro
// 4 does not notice a pad plugged in later by itself); 0: the first look is the only one. The
// desktop systems only. Called by the pad.
int PadRetryTicks();

// The game's captions, as a system with a captions control of its own (the web page's CC
// button) turns and reads them. The base knows nothing of captions beyond these.
struct CaptionsHooks {
    void (*set)(bool on); // show them or not, from the next frame
    void (*toggle)();     // the other way
    bool (*shown)();      // whether they show now
};

// Hands the game's captions to the system's own control; systems without one ignore them.
// Called by main before start-up.
void OfferCaptions(const CaptionsHooks &hooks);
