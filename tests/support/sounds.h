// Test sounds: tones, a tiny tracker module, and the stretches where a recorded mix sounds.
#pragma once

#include <string>
#include <vector>

#include <sndfile.h>

#include "audio/sndlayer.h"

constexpr int TONERATE = 44100;       // the tones' sample rate
constexpr double XMROWSECONDS = 0.12; // one row of TinyXm: speed 6 at 125 BPM

// A 440 Hz sine at half of full scale, in any format libsndfile writes (a gtest failure when it
// cannot).
void WriteTone(const std::string &path, int format, double seconds, int channels = 1);

constexpr int PANLEFT = 0x00; // XM panning
constexpr int PANCENTRE = 0x80;

// A one-channel XM: one note on the first of `rows` rows, a looped sine sample holding it, at
// panning `pan`. A held song has a second, empty pattern that it loops back to, so the note
// sounds on unbroken across every turn of the loop.
std::string TinyXm(int rows, int pan = PANCENTRE, bool held = false);

// A sound of `sys` loaded whole from `path`, its loop mode set; a gtest failure when a call
// fails. Works with whichever sound layer the test links.
SndSound *LoadSound(SndSystem *sys, const std::string &path, unsigned mode);

// Plays on any free voice; a gtest failure when it cannot.
SndChannel PlayAnywhere(SndSystem *sys, SndSound *sound);

// Opens a system whose software format asks for `rate`, closes it again, and gives the rate of
// the recording it left in `wav`: the mixing rate. 0 when a call fails (a gtest failure too).
int RecordedRateAfterSoftwareFormat(int rate, const std::string &wav);

// A recorded mix, interleaved, as libsndfile reads it; empty when it cannot be read.
std::vector<float> Samples(const std::string &wav, SF_INFO *info);

// A stretch of sound in a recording, between silences.
struct Stretch {
    double start, end; // seconds into the recording
    double rms;        // over its middle half, clear of the fades at both ends
};

// Reads a recorded mix (any file libsndfile reads) and cuts it into the stretches where
// something sounds; also gives its rate and length in seconds. Empty when it cannot be read.
std::vector<Stretch> Stretches(const std::string &wav, int *rate, double *length);
