// Helpers for running the real game in bad surroundings: X windows, a keyboard grab, files.
#pragma once

#include <string>

class Game;

// What the X server knows of one top-level window.
struct WindowState {
    bool found = false;
    bool viewable = false;
    int w = 0, h = 0;
};

// The top-level window named `name` on `display` (not found when there is none).
WindowState NamedWindow(const std::string &display, const std::string &name);

// Sends the top-level window named `name` on `display` the WM_DELETE_WINDOW message a window
// manager sends when its close button is clicked; false when there is no such window.
bool AskToClose(const std::string &display, const std::string &name);

// True once some top-level window of 1024x768 is shown on `display`: full screen or windowed,
// the game has its picture up.
bool GameWindowShown(const std::string &display);

// Polls GameWindowShown for up to `seconds`; false at once when the game has ended.
bool WaitForGameWindow(Game &game, const std::string &display, double seconds);

// Another program holding the keyboard, as a screen locker or a game would: while it holds
// it, the graphics library cannot take the keyboard for full screen.
class KeyboardGrab
{
  public:
    explicit KeyboardGrab(const std::string &display);
    ~KeyboardGrab();
    bool ok() const { return held; }
    void Release();

  private:
    void *dpy = nullptr; // the Display, kept opaque so tests need not see Xlib
    bool held = false;
};

// The first line of `output` that a sanitizer or the undefined-behaviour checker wrote, or "".
std::string SanitizerReport(const std::string &output);
