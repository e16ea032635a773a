// What differs between the systems the game runs on, behind one small interface:
// platform_posix.cpp serves Linux, platform_windows.cpp serves Windows.
#pragma once

// Graphics drivers to try, in order, for a window when full screen is refused; the list ends
// with 0. Called by start-up's graphics mode.
const int *WindowDrivers();

// Tells the player why the game cannot start, in words they can act on: always on standard
// error, and in a message box where the system has one. Called by main's start-up failures.
void ShowStartupFailure(const char *text);
