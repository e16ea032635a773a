// Start-up: the order of its steps, and the last ones before the clock runs: colours, the first
// sounds, the desktop.
#pragma once

// Every start-up step, in the order StartUp runs them. The game passes its real procedures;
// tests pass recording ones, so that the order is checked without a display.
struct StartupSteps {
    bool (*library)();              // the graphics library; false: no game and nothing to free
    void (*sounds)();               // the three sound banks
    void (*keyboard)();             // the keyboard handler
    void (*screen)();               // the screen mode
    void (*pictures)();             // the back buffer and the images
    void (*desktop)();              // the first sounds and the painted desktop
    void (*clock)();                // the 30 Hz timer
    void (*done)(const char *step); // told after each step, for the measuring build
};

// Runs the steps in order; false when the graphics library did not start. Called by main.
bool StartUp(const StartupSteps &steps);

// Makes the bar's fill colours, starts the intro music and the first narration clip, and
// paints the whole desktop onto the back buffer. Needs the screen mode, the sound banks and
// the images. Called by main; the tests call it to start the same way.
void ShowDesktop();
