// Writing an XM module: header, packed patterns, instruments with delta-encoded 16-bit samples.
#include "tools/music/xm.h"

using Bytes = std::vector<uint8_t>;

constexpr int HEADERSIZE = 276;       // counted from its own field: 20 bytes of fields + orders
constexpr int INSTRUMENTSIZE = 263;   // what FastTracker 2 writes, reserved bytes included
constexpr int SAMPLEHEADERSIZE = 40;  // per sample
constexpr int PATTERNHEADERSIZE = 9;  // length, packing type, rows, packed size
constexpr int FLAG_LINEAR = 1;        // song flag: linear frequency table
constexpr int PACKED = 0x80;          // first byte of a packed cell: which fields follow
constexpr int SAMPLE_16BIT = 0x10;    // sample type bits
constexpr int SAMPLE_LOOPFORWARD = 1; //
constexpr int ENVELOPE_ON = 1;        // envelope type bits
constexpr int ENVELOPE_SUSTAIN = 2;   //

static void Put8(Bytes &o, int v)
{
    o.push_back(static_cast<uint8_t>(v));
}

static void Put16(Bytes &o, int v)
{
    Put8(o, v & 0xff);
    Put8(o, (v >> 8) & 0xff);
}

static void Put32(Bytes &o, uint32_t v)
{
    Put16(o, v & 0xffff);
    Put16(o, v >> 16);
}

// `s` cut or padded with zeros to exactly `n` bytes.
static void PutText(Bytes &o, const std::string &s, size_t n)
{
    for (size_t i = 0; i < n; i++)
        Put8(o, i < s.size() ? s[i] : 0);
}

static void PutHeader(Bytes &o, const XmModule &m)
{
    PutText(o, "Extended Module: ", 17);
    PutText(o, m.name, 20);
    Put8(o, 0x1a);
    PutText(o, "quibberzap musicgen", 20);
    Put16(o, 0x0104);
    Put32(o, HEADERSIZE);
    Put16(o, static_cast<int>(m.order.size()));
    Put16(o, m.restart);
    Put16(o, m.channels);
    Put16(o, static_cast<int>(m.patterns.size()));
    Put16(o, static_cast<int>(m.instruments.size()));
    Put16(o, FLAG_LINEAR);
    Put16(o, m.speed);
    Put16(o, m.bpm);
    for (int i = 0; i < XM_MAXORDERS; i++)
        Put8(o, i < static_cast<int>(m.order.size()) ? m.order[i] : 0);
}

// Every cell is packed: a byte telling which of its five fields are not zero, then those fields.
static void PutPattern(Bytes &o, const XmPattern &p)
{
    Bytes packed;
    for (const XmCell &c : p.cells) {
        const uint8_t fields[5] = {c.note, c.instrument, c.volume, c.effect, c.param};
        int mask = 0;
        for (int f = 0; f < 5; f++)
            if (fields[f]) mask |= 1 << f;
        Put8(packed, PACKED | mask);
        for (int f = 0; f < 5; f++)
            if (fields[f]) Put8(packed, fields[f]);
    }
    Put32(o, PATTERNHEADERSIZE);
    Put8(o, 0);
    Put16(o, p.rows);
    Put16(o, static_cast<int>(packed.size()));
    o.insert(o.end(), packed.begin(), packed.end());
}

static void PutInstrument(Bytes &o, const XmInstrument &ins)
{
    const size_t start = o.size();
    const XmEnvelope &e = ins.envelope;
    const XmSample &s = ins.sample;
    Put32(o, INSTRUMENTSIZE);
    PutText(o, ins.name, 22);
    Put8(o, 0);
    Put16(o, 1);
    Put32(o, SAMPLEHEADERSIZE);
    for (int n = 0; n < XM_NOTE_MAX; n++)
        Put8(o, 0); // every note plays the one sample
    for (int i = 0; i < XM_MAXENVPOINTS; i++) {
        Put16(o, e.tick[i]);
        Put16(o, e.volume[i]);
    }
    for (int i = 0; i < XM_MAXENVPOINTS * 2; i++)
        Put16(o, 0); // no panning envelope
    Put8(o, e.count);
    Put8(o, 0);
    Put8(o, e.sustain < 0 ? 0 : e.sustain);
    Put8(o, 0); // no envelope loop
    Put8(o, 0);
    for (int i = 0; i < 3; i++)
        Put8(o, 0); // panning envelope sustain and loop
    Put8(o, (e.count ? ENVELOPE_ON : 0) | (e.sustain >= 0 ? ENVELOPE_SUSTAIN : 0));
    Put8(o, 0);
    Put8(o, 0); // vibrato waveform: sine
    Put8(o, ins.vibsweep);
    Put8(o, ins.vibdepth);
    Put8(o, ins.vibrate);
    Put16(o, 0); // no fadeout: the envelope's release brings every note down
    while (o.size() < start + INSTRUMENTSIZE)
        Put8(o, 0);

    Put32(o, static_cast<uint32_t>(s.data.size() * 2));
    Put32(o, static_cast<uint32_t>(s.loopstart * 2));
    Put32(o, static_cast<uint32_t>(s.looplength * 2));
    Put8(o, s.volume);
    Put8(o, s.finetune);
    Put8(o, SAMPLE_16BIT | (s.looplength ? SAMPLE_LOOPFORWARD : 0));
    Put8(o, s.panning);
    Put8(o, s.relnote);
    Put8(o, 0);
    PutText(o, ins.name, 22);
    // Sample data is stored as differences from the previous frame.
    int16_t previous = 0;
    for (int16_t v : s.data) {
        Put16(o, static_cast<uint16_t>(v - previous));
        previous = v;
    }
}

std::vector<uint8_t> EncodeXm(const XmModule &m)
{
    Bytes o;
    PutHeader(o, m);
    for (const XmPattern &p : m.patterns)
        PutPattern(o, p);
    for (const XmInstrument &ins : m.instruments)
        PutInstrument(o, ins);
    return o;
}
