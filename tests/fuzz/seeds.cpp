// Writes the fuzz targets' seeds: a small file of every layout each reader takes, into
// OUTPUT-FOLDER/<target>/. The build runs it; the game's own files are too large to be seeds.
#include <cstdio>
#include <filesystem>
#include <sndfile.h>
#include <string>

#include "tests/support/bmpfiles.h"
#include "tests/support/sounds.h"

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
    };
    for (const XmSeed &s : xmseeds)
        ok = Write(out / "xm" / (std::string(s.name) + ".xm"), s.bytes) && ok;
    if (!ok) std::fprintf(stderr, "cannot write every seed into %s\n", argv[1]);
    return ok ? 0 : 1;
}
