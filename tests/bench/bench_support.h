// What the benchmarks share: the headless desktop started once, and a monotonic clock.
#pragma once

// Starts Allegro headless in the run folder with the images loaded, the desktop painted and
// the sound banks on the recording layer, as the tests do. Ends the process with a message
// when that fails, since no benchmark means anything then.
void StartBenchScene();

// Seconds on a monotonic clock.
double Seconds();
