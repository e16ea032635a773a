// The last start-up steps before the clock runs: colours, the first sounds, the desktop.
#pragma once

// Makes the bar's fill colours, starts the intro music and the first narration clip, and
// paints the whole desktop onto the back buffer. Needs the screen mode, the sound banks and
// the images. Called by main; the tests call it to start the same way.
void ShowDesktop();
