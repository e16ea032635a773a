// The Windows game from its zip, run under Wine on a virtual X display.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/pulse.h"

// The zip unpacked afresh into a scratch folder whose path has spaces, as a player's folders
// often do; removed in the destructor, which also keeps a failed test's screen. Each gets a HOME of
// its own and a PulseAudio server of its own for the game's sound, and shares the build's Wine
// prefix, made once before the tests. No Wine process of that prefix runs before one starts or
// after it ends.
class WineFolder
{
  public:
    WineFolder();
    ~WineFolder();
    bool ok() const { return !game.empty() && pulse.ok(); }
    const std::string &root() const { return top; }    // the scratch folder
    const std::string &folder() const { return game; } // the unpacked quibberzap folder
    const std::string &home() const { return homedir; }
    const PulseServer &sound() const { return pulse; }
    // The game started with its working directory at `cwd` (its own folder unless named).
    Game *Start(const std::string &display, const std::string &cwd = "");
    // Waits up to `seconds` for the game's full-sized window and gives it the keyboard focus,
    // as a player's click would; true once it has it. A full-screen Allegro program that Wine
    // has not made the active one waits, its picture black, until it is: with no window
    // manager to make it so, Wine does only when the window gets the X focus, and does not
    // always give it that itself. Stops early, false, once a window titled `instead` shows.
    bool Focus(const std::string &display, double seconds, const std::string &instead = "");

  private:
    PulseServer pulse;
    std::string top, game, homedir;
    std::string lastdisplay; // where the last game started shows
    std::vector<Game *> started;
};

// True when the desktop left of the video and the player bar and above the taskbar, and its
// top right corner, show the background `bg`: nothing is drawn there at start-up unless an ad
// opens over part of it.
bool DesktopShown(BITMAP *shot, BITMAP *bg);

// Waits up to `seconds` for a shown top-level window whose title matches `title` (a regular
// expression, case ignored); its X window id, or an empty string.
std::string FindWindow(const std::string &display, const std::string &title, double seconds);
