// Fuzz target: any bytes as one of the game's sound files, decoded as the sound layers decode it.
// Built once per kind of file, the name's extension (QZ_FUZZ_EXTENSION) choosing the path.
#include <cstdint>
#include <cstdlib>

#include "audio/decode.h"
#include "tests/fuzz/fuzz_file.h"

constexpr const char *EXTENSION = QZ_FUZZ_EXTENSION; // ".wav", ".ogg" or ".xm"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *path = InputFile(data, size, EXTENSION);
    if (!path) std::abort();
    Pcm pcm;
    if (Decode(path, &pcm) != SND_OK) return 0;
    // A layer copies every decoded sample: the last must lie inside the room the decoder took,
    // which ends against a page no one may touch.
    if (pcm.count == 0 || pcm.count > pcm.capacity || pcm.channels < 1 || pcm.channels > 2)
        std::abort();
    volatile int16_t last = pcm.samples[pcm.count - 1];
    (void)last;
    return 0;
}
