// The banks' volumes heard in a recorded mix, for the tests of every real sound layer.
#pragma once

#include <vector>

#include "tests/support/sounds.h"

// Writes sound/explode.wav, sound/intro.xm and sound/speech1.ogg: the first sound of each bank.
void WriteFirstSoundOfEachBank();

// Plays effect 0, track 0 and clip 0, each first through the layer at full volume, then through
// its bank; each for a moment, stopped, and followed by a moment of silence. init_sound must have
// loaded them.
void PlayEachBankFullThenAtItsVolume();

// Checks the six stretches that leaves in the recording: each bank's sound at its bank's volume
// against full, and each cut short by its stop.
void ExpectEachBankAtItsVolume(const std::vector<Stretch> &s);
