// The gamepad where the system reads it itself: the web page turns the browser's gamepads into
// key events, which reach the game through its keyboard driver.
#include "base/pad.h"

void PollPad() {}
