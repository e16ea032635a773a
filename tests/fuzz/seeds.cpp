// Writes the fuzz targets' seeds: a small file of every layout each reader takes, into
// OUTPUT-FOLDER/<target>/. The build runs it; the game's own files are too large to be seeds.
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    for (const char *target : {"bmp", "wav", "ogg", "xm"})
        fs::create_directories(out / target);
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
    if (!ok) std::fprintf(stderr, "cannot write every seed into %s\n", argv[1]);
    return ok ? 0 : 1;
}
