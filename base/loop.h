// The 30 Hz timer and the main loop with its catch-up rule and its quit condition.
#pragma once

#include <atomic>

extern std::atomic<int> ticks; // pending logic ticks: raised by the timer, lowered by the loop

// The timer callback: counts one pending tick and nothing else. Installed by start-up.
void ticker();

// The keyboard handler's low-level callback: remembers an Esc press, however brief, for the
// loop. Installed by start-up.
void WatchEsc(int scancode);

// The window's close button: the library calls this from its own thread, and the loop takes it
// as it takes Esc, so closing the window ends the game exactly as Esc does. Installed by
// start-up.
void CloseClicked();

// Esc held or pressed since start-up, or the window's close button clicked: the player's own
// wish to stop. The program's quit hook adds the end of the run to it; tests ask it too.
bool QuitRequested();

// What one pass of the loop calls. The game passes the real procedures; tests pass their own
// so the catch-up rule runs without a display and without real time passing.
struct LoopHooks {
    bool (*quit)();  // the player quit or the run is over
    void (*idle)();  // sleep a moment while no tick is pending
    void (*logic)(); // one logic tick
    void (*frame)(); // one frame
};

// One pass: false when the loop must end. Called by RunMainLoop and tests.
bool LoopPass(const LoopHooks &hooks);

// Runs passes until one says stop. Called by main.
void RunMainLoop(const LoopHooks &hooks);
