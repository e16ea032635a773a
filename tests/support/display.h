// A private virtual X display for tests that need Allegro's real system driver or the game.
#pragma once

#include <string>

// A private Xvfb server for one test, 1024x768x24 unless told another "WxHxD"; stopped when
// this goes out of scope.
class VirtualDisplay
{
  public:
    explicit VirtualDisplay(const std::string &size = "1024x768x24");
    ~VirtualDisplay();
    const std::string &name() const { return display; } // e.g. ":93"
    bool ok() const { return pid > 0 && !display.empty(); }

  private:
    int pid = -1;
    std::string display;
};
