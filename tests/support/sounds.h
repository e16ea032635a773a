// Test sounds: tones, a tiny tracker module, and the stretches where a recorded mix sounds.
#pragma once

#include <string>
#include <vector>

constexpr int TONERATE = 44100;       // the tones' sample rate
constexpr double XMROWSECONDS = 0.12; // one row of TinyXm: speed 6 at 125 BPM

// A 440 Hz sine at half of full scale, in any format libsndfile writes (a gtest failure when it
// cannot).
void WriteTone(const std::string &path, int format, double seconds, int channels = 1);

// A one-channel XM: one note on the first of `rows` rows, a looped sine sample holding it.
std::string TinyXm(int rows);

// A stretch of sound in a recording, between silences.
struct Stretch {
    double start, end; // seconds into the recording
    double rms;        // over its middle half, clear of the fades at both ends
};

// Reads a recorded mix (any file libsndfile reads) and cuts it into the stretches where
// something sounds; also gives its rate and length in seconds. Empty when it cannot be read.
std::vector<Stretch> Stretches(const std::string &wav, int *rate, double *length);
