// The music generator: builds the three songs into XM modules in the given folder.
#include <cstdio>
#include <string>

#include "tools/music/songs.h"

// In the order of the music bank.
const Song *const songs[] = {&introsong, &playsong, &deadsong};
static_assert(sizeof(songs) / sizeof(songs[0]) == 3, "the music bank holds three tracks");

static bool WriteFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: musicgen OUTPUT_FOLDER\n");
        return 2;
    }
    for (const Song *song : songs) {
        XmModule m;
        if (!BuildModule(*song, &m) ||
            !WriteFile(std::string(argv[1]) + "/" + song->file, EncodeXm(m)))
            return 1;
    }
    return 0;
}
