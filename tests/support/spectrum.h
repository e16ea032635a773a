// What a recorded sound holds by frequency: how much of its energy lies above a line.
#pragma once

#include <vector>

// The energy of `mono` (at `rate`) above `hz` against its whole energy, in dB: 0 when it is all
// up there, very negative when next to none is. Hann-windowed spectra of overlapping blocks,
// summed. Called by the tests of the real sound layers' resampling.
double EnergyAboveDb(const std::vector<float> &mono, int rate, double hz);
