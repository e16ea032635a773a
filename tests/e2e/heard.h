// Finding known sounds in a recording of the game's mixed output: clips, effects and music.
#pragma once

#include <string>
#include <vector>

// Sound is compared at a quarter of the output rate: enough for the effects and the voice,
// and it keeps the searches fast.
constexpr int HEARDRATE = 11025;

// A sound file as one channel at HEARDRATE, or empty if it cannot be read.
// Called by the played run and the Windows sound capture.
std::vector<float> ReadMono(const std::string &path);

// `seconds` of a tracker module from `from` on, as one channel at HEARDRATE, rendered as the
// game renders it (44.1 kHz stereo, linear interpolation).
// Called by the played run and the Windows sound capture.
std::vector<float> RenderModule(const std::string &path, double from, double seconds);

// Root mean square of a stretch, in seconds into `s`.
// Called by the played run.
double Rms(const std::vector<float> &s, double from, double to);

// Where a known sound best lines up with the recording between two moments: its start, how
// alike the two are there (normalised correlation, 1 for the sound alone) and the gain at which
// it was mixed in.
struct Match {
    double at = -1, likeness = 0, gain = 0;
};

// Called by the played run and the Windows sound capture.
Match Find(const std::vector<float> &mix, const std::vector<float> &sound, double from, double to);

// Find over a long stretch, where sliding the sound sample by sample would take minutes: first
// at an eighth of the rate, then sample by sample within a second of the best place found.
// Called by the Windows sound capture.
Match Search(const std::vector<float> &mix, const std::vector<float> &sound, double from,
             double to);

// The first `seconds` of a sound, starting where it stops being silent.
// Called by the played run and the Windows sound capture.
std::vector<float> Opening(std::vector<float> s, double seconds);

// A recording made at an uneven pace (Wine's), or with other sounds over the one looked for,
// is searched in pieces: the first PIECES pieces of PIECE seconds of the sound, each found
// alike or not. A clip is heard where enough pieces agree on its start; music, whose bars come
// back, where enough pieces are found at all.
constexpr double UNHEARD = -1; // the start of a sound not heard

// Where each piece of `sound` that is found alike between `from` and `to` says the sound began.
// Called by ClipAt and MusicHeard.
std::vector<double> PieceStarts(const std::vector<float> &mix, const std::vector<float> &sound,
                                double from, double to);

// Where a clip began between `from` and `to`, by the median of its pieces' starts; UNHEARD
// when too few pieces agree. Called by the Windows and the web sound captures.
double ClipAt(const std::vector<float> &mix, const std::vector<float> &clip, double from,
              double to);

// Whether enough pieces of `music` are found between `from` and `to`.
// Called by the Windows and the web sound captures.
bool MusicHeard(const std::vector<float> &mix, const std::vector<float> &music, double from,
                double to);
