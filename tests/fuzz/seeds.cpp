// Writes the fuzz targets' seeds, a small file of every layout each reader takes, into
// SEED-FOLDER/<target>/, and every input a target has failed on into REGRESSION-FOLDER/<target>/.
// The build runs it; the game's own files are too large to be seeds.
#include <cstdio>
#include <filesystem>
#include <sndfile.h>
#include <string>

#include "tests/support/bmpfiles.h"
#include "tests/support/sounds.h"
#include "tools/music/xm.h"

namespace fs = std::filesystem;

namespace
{

constexpr double SEEDSECONDS = 0.004; // long enough for a few blocks of every codec

// One picture layout the reader takes, and its name.
struct BmpSeed {
    const char *name;
    BmpLayout layout;
};

const BmpSeed bmpseeds[] = {
    {"24bit-no-padding", {4, 3, 24}},
    {"24bit-padded", {5, 2, 24}},
    {"24bit-gap", {3, 2, 24, false, false, 6}},
    {"24bit-topdown", {3, 3, 24, true}},
    {"32bit", {3, 2, 32}},
    {"32bit-topdown", {2, 3, 32, true}},
    {"32bit-bitfields", {3, 2, 32, false, true}},
    {"8bit-palette", {4, 2, 8}},
    {"24bit-two-reads", {200, 120, 24}}, // more rows than the reader takes in one read
};

// One sample layout libsndfile reads from the file type, and its name.
struct SoundSeed {
    const char *target;
    const char *name;
    int format;
    int channels;
};

const SoundSeed soundseeds[] = {
    {"wav", "pcm16-mono", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1},
    {"wav", "pcm16-stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2},
    {"wav", "pcmu8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1},
    {"wav", "pcm24", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1},
    {"wav", "pcm32", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2},
    {"wav", "float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1},
    {"wav", "double", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 1},
    {"wav", "ulaw", SF_FORMAT_WAV | SF_FORMAT_ULAW, 1},
    {"wav", "alaw", SF_FORMAT_WAV | SF_FORMAT_ALAW, 1},
    {"wav", "ima-adpcm", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1},
    {"wav", "ms-adpcm", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 2},
    {"wav", "gsm610", SF_FORMAT_WAV | SF_FORMAT_GSM610, 1},
    {"wav", "wavex-pcm16", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 2},
    {"ogg", "vorbis-mono", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1},
    {"ogg", "vorbis-stereo", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2},
};

// One module and its name.
struct XmSeed {
    const char *name;
    std::string bytes;
};

// A module with what the game's music uses: two channels and patterns, a looped instrument with
// an envelope and vibrato, a one-shot one, arpeggio, key-off by note and by effect.
std::string GameLikeXm()
{
    XmModule m;
    m.name = "seed";
    m.channels = 2;
    m.speed = 3;
    m.order = {0, 1, 0};
    XmPattern first{4, std::vector<XmCell>(8)};
    first.cells[0] = {XM_NOTE_C4, 1, XM_VOLUME_SET + 40, XM_EFFECT_ARPEGGIO, 0x37};
    first.cells[1] = {XM_NOTE_C4 + 7, 2, 0, 0, 0};
    first.cells[4] = {XM_NOTE_OFF, 0, 0, 0, 0};
    first.cells[7] = {0, 0, 0, XM_EFFECT_KEYOFF, 2};
    m.patterns = {first, XmPattern{2, std::vector<XmCell>(4)}};
    XmInstrument square;
    square.name = "square";
    for (int i = 0; i < 32; i++)
        square.sample.data.push_back(i < 16 ? 12000 : -12000);
    square.sample.looplength = 32;
    square.envelope.count = 3;
    square.envelope.tick[1] = 4;
    square.envelope.tick[2] = 12;
    square.envelope.volume[0] = 64;
    square.envelope.volume[1] = 48;
    square.envelope.sustain = 1;
    square.vibdepth = 4;
    square.vibrate = 8;
    XmInstrument click;
    click.name = "click";
    click.sample.data = {0, 20000, -15000, 9000, -4000, 1000, 0};
    click.sample.relnote = 12;
    click.sample.finetune = -20;
    click.sample.panning = 40;
    m.instruments = {square, click};
    const std::vector<uint8_t> bytes = EncodeXm(m);
    return std::string(bytes.begin(), bytes.end());
}

// An input a target once failed on, kept as its bytes in hexadecimal: tools/fuzz.sh prints a
// new one so, to be added here.
struct Regression {
    const char *target;
    const char *name;
    const char *hex;
};

const Regression regressions[] = {
    // RLE8 run that Allegro's own decoder wrote past its bitmap
    {"bmp", "rle8-overran-allegros-bitmap",
     "424db20400000000000036040000280000000d0000000600000001000800010000000000000000000c270000"
     "00000000000000e30000000000fe000067c0c770cc73b700131036d3533350ffff00"},
    // claims 17,784 empty instruments: the layout walk ran for minutes
    {"xm", "hang-17784-empty-instruments",
     "457874656e646564204d6f64756c653a20746f6e65000000000000000000000000000000001a717569626265"
     "727a6170207475737400000000457800000000000000000000000000457874656e646564204d6f6475040114"
     "6500000000000000010006"},
    // plays on past its foreseen length: the samples grew a step at a time
    {"xm", "slow-renders-past-its-stated-length",
     "457874656e646564204d6f64756c653a20746f6e6500ff0400ff00000000000000000000001a717569626265"
     "727a617020746573740000000000040114010000020001000100020006000100ffff82ff0001000000000000"
     "0003000000000000040000000000000000000000000000000000000004011401000002000100010002000100"
     "010006007d00000100000000000000000000000000000100613000021acd0000000000000000000000000000"
     "00000000000000000000000000000000000000000000457874656e646564204d6f64756c653a20746f6e6500"
     "0000ffff7eaf0c6bbffe0000000000000000000000000026717569626265727a617020746573740000000000"
     "0401140100000200010001000200010001000600000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000000000000004011401000002"
     "0001000100020001000100060000000000000000000000000000ffffff3f00ff000b22"},
};

std::string FromHex(const char *hex)
{
    std::string bytes;
    for (const char *p = hex; p[0] && p[1]; p += 2)
        bytes.push_back(char(std::stoi(std::string(p, 2), nullptr, 16)));
    return bytes;
}

bool Write(const fs::path &path, const std::string &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SEED-FOLDER REGRESSION-FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1], kept = argv[2];
    for (const char *target : {"bmp", "wav", "ogg", "xm"}) {
        fs::create_directories(out / target);
        fs::create_directories(kept / target);
    }
    bool ok = true;
    for (const BmpSeed &s : bmpseeds)
        ok = Write(out / "bmp" / (std::string(s.name) + ".bmp"), BmpBytes(s.layout)) && ok;
    for (const SoundSeed &s : soundseeds) {
        const fs::path path = out / s.target / (std::string(s.name) + "." + s.target);
        WriteTone(path, s.format, SEEDSECONDS, s.channels);
        ok = fs::exists(path) && ok;
    }
    const XmSeed xmseeds[] = {
        {"one-pattern", TinyXm(4)},
        {"held-loop", TinyXm(2, PANLEFT, true)},
        {"game-like", GameLikeXm()},
    };
    for (const XmSeed &s : xmseeds)
        ok = Write(out / "xm" / (std::string(s.name) + ".xm"), s.bytes) && ok;
    for (const Regression &r : regressions)
        ok = Write(kept / r.target / (std::string(r.name) + "." + r.target), FromHex(r.hex)) && ok;
    if (!ok) std::fprintf(stderr, "cannot write every seed into %s and %s\n", argv[1], argv[2]);
    return ok ? 0 : 1;
}
