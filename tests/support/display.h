// A private virtual X display for tests that need Allegro's real system driver or the game.
#pragma once

#include <string>

// A private Xvfb server at 1024x768x24 for one test; stopped when this goes out of scope.
class VirtualDisplay
{
  public:
    VirtualDisplay();
    ~VirtualDisplay();
    const std::string &name() const { return display; } // e.g. ":93"
    bool ok() const { return pid > 0 && !display.empty(); }

  private:
    int pid = -1;
    std::string display;
};
