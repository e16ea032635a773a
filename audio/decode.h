// Sound files to 16-bit samples, for every real sound layer: WAV and Ogg Vorbis through
// libsndfile, tracker modules through libopenmpt, each file checked to be whole first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/sndlayer.h"

struct openmpt_module;

constexpr int MINRATE = 8000; // sample and mixing rates a layer accepts
constexpr int MAXRATE = 192000;
constexpr int MODULERATE = 44100;       // tracker modules are rendered at this rate, stereo
constexpr double MAXSOUNDSECONDS = 600; // longer sounds are refused, a runaway module is cut

// Decoded 16-bit samples, interleaved, alive only until a layer has copied them.
// They live in pages of their own: the heap would keep a freed sound's worth of memory.
struct Pcm {
    int16_t *samples = nullptr;
    size_t count = 0;    // samples decoded
    size_t capacity = 0; // samples of room
    int channels = 0;
    int rate = 0;

    Pcm() = default;
    Pcm(const Pcm &) = delete;
    Pcm &operator=(const Pcm &) = delete;
    ~Pcm();
};

// True when the name says tracker module: .xm, the one kind the game plays.
// Called by the layers' CreateSound.
bool IsModule(const char *path);

// The whole file, or false when it is missing, empty or unreadable. Called by ReadModule.
bool ReadWholeFile(const char *path, std::vector<char> *data);

// An XM module's bytes, read whole and checked to hold every part its headers promise.
// Called by DecodeModule, and by a layer that plays modules live.
SndResult ReadModule(const char *path, std::vector<char> *data);

// A module made from its bytes, set to play its song once and stop dead at the end; null
// when libopenmpt refuses it. The module keeps its own copy.
// The caller frees it with openmpt_module_destroy. Called by DecodeModule, and by a layer
// that plays modules live.
openmpt_module *OpenModule(const std::vector<char> &data);

// Milliseconds of `frames` at `rate`, rounded down. Called by the layers for a sound's length.
unsigned Milliseconds(size_t frames, int rate);

// A file's length in milliseconds from its headers, as Decode would find it, without decoding:
// the same refusals as Decode. Called by the layers for a sound made on a mute system.
SndResult Measure(const char *path, unsigned *ms);

// A whole file decoded: SND_ERR_FILE when it is missing, cut, spoilt or not what its name says
// (.wav, .ogg for Ogg Vorbis, .xm), SND_ERR_MEMORY when its samples do not fit. No library
// parser sees a file whose head does not match its name. Called by the layers' CreateSound.
SndResult Decode(const char *path, Pcm *pcm);
