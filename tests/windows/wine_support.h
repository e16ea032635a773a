// The Windows game from its zip, run under Wine on a virtual X display.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

// The zip unpacked afresh into a scratch folder whose path has spaces, as a player's folders
// often do; removed in the destructor. Each gets a HOME of its own, where a test may put an
// ALSA configuration, and shares the build's Wine prefix, created by the first one to need it.
class WineFolder
{
  public:
    WineFolder();
    ~WineFolder();
    bool ok() const { return !game.empty(); }
    const std::string &root() const { return top; }    // the scratch folder
    const std::string &folder() const { return game; } // the unpacked quibberzap folder
    const std::string &home() const { return homedir; }
    // The game started with its working directory at `cwd` (its own folder unless named).
    Game *Start(const std::string &display, const std::string &cwd = "");

  private:
    std::string top, game, homedir;
    std::vector<Game *> started;
};

// True when the desktop left of the video and the player bar and above the taskbar, and its
// top right corner, show the background `bg`: nothing is drawn there at start-up unless an ad
// opens over part of it.
bool DesktopShown(BITMAP *shot, BITMAP *bg);

// Waits up to `seconds` for a top-level window whose title matches `title` (a regular
// expression, case ignored); its X window id, or an empty string.
std::string FindWindow(const std::string &display, const std::string &title, double seconds);
