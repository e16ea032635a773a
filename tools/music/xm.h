// The Extended Module (XM) format of FastTracker 2, as far as our songs use it, and its writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int XM_NOTE_C4 = 49;        // notes run from C-0 = 1 to B-7 = 96
constexpr int XM_NOTE_MAX = 96;       // B-7
constexpr int XM_NOTE_OFF = 97;       // key off: the note goes on into its envelope's release
constexpr int XM_VOLUME_SET = 0x10;   // volume column: 0x10 + 0..64 sets the channel volume
constexpr int XM_EFFECT_ARPEGGIO = 0; // effect 0xy: the note, +x and +y semitones in turn
constexpr int XM_EFFECT_KEYOFF = 20;  // effect Kxx: key off at tick xx of the row
constexpr int XM_MAXENVPOINTS = 12;
constexpr int XM_MAXCHANNELS = 32;
constexpr int XM_MAXORDERS = 256;

// One cell of a pattern; 0 in a field means "nothing here".
struct XmCell {
    uint8_t note = 0, instrument = 0, volume = 0, effect = 0, param = 0;
    bool operator==(const XmCell &o) const
    {
        return note == o.note && instrument == o.instrument && volume == o.volume &&
               effect == o.effect && param == o.param;
    }
};

struct XmPattern {
    int rows = 0;
    std::vector<XmCell> cells; // row by row: cells[row * channels + channel]
};

// A volume envelope: points at ticks with volumes 0..64. While the key is down it holds at the
// sustain point; after a key-off it runs on to its last point.
struct XmEnvelope {
    int count = 0; // points in use; 0 means the instrument has no envelope
    uint16_t tick[XM_MAXENVPOINTS] = {}, volume[XM_MAXENVPOINTS] = {};
    int sustain = -1; // index of the sustain point, or -1 for none
};

// 16-bit mono sample data and how it plays.
struct XmSample {
    std::vector<int16_t> data;
    int loopstart = 0, looplength = 0; // in frames; a loop length of 0 plays the sample once
    int volume = 64;                   // 0..64
    int finetune = 0;                  // -128..127, in 1/128 of a semitone
    int panning = 128;                 // 0 left .. 255 right
    int relnote = 0;                   // semitones added to every note
};

// One instrument with one sample for every note.
struct XmInstrument {
    std::string name;
    XmSample sample;
    XmEnvelope envelope;
    int vibdepth = 0, vibrate = 0, vibsweep = 0; // automatic sine vibrato
};

struct XmModule {
    std::string name;
    int channels = 0;
    int speed = 6, bpm = 125; // ticks per row; a tick lasts 2.5 / bpm seconds
    int restart = 0;          // order to go on from after the last one
    std::vector<uint8_t> order;
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

// The bytes of the XM file of `m`, with the linear frequency table.
// Called by musicgen's main.
std::vector<uint8_t> EncodeXm(const XmModule &m);
