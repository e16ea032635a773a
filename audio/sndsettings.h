// The settings a real sound layer takes before its output opens, and the calls that keep them:
// the same for every real layer, so they live here once.
#pragma once

#include "audio/sndlayer.h"

// What the banks ask for before Init. A layer honours what its output can do and keeps the rest.
struct SndSettings {
    int speakermode = SND_SPEAKERMODE_STEREO;
    unsigned dspbufferlength = 0;
    int dspnumbuffers = 0;
    int samplerate = 0; // the mixing rate asked for; 0 lets the output choose
    int format = 0;
    int outputchannels = 0;
    int inputchannels = 0;
    int resampler = -1; // as asked; the layers resample with their best filter whatever it says
};

// The settings of a layer's system, or null for a null system. Each real layer defines it for
// its own SndSystem; called by the settings calls in sndsettings.cpp.
SndSettings *SettingsOf(SndSystem *system);
