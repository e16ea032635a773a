// The fuzz targets' inputs as files: one per process, in memory where the system has a tmpfs.
#include "tests/fuzz/fuzz_file.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

static std::string inputpath; // this process's input file, once the first input is written

static void RemoveInput()
{
    std::remove(inputpath.c_str());
}

// /dev/shm keeps a run of millions of small writes off the disk.
static std::string InputFolder()
{
    if (access("/dev/shm", W_OK) == 0) return "/dev/shm";
    const char *tmp = std::getenv("TMPDIR");
    return tmp && tmp[0] ? tmp : "/tmp";
}

const char *InputFile(const uint8_t *data, size_t size, const char *extension)
{
    if (inputpath.empty()) {
        inputpath = InputFolder() + "/qzfuzz-" + std::to_string(getpid()) + extension;
        std::atexit(RemoveInput);
    }
    FILE *f = std::fopen(inputpath.c_str(), "wb");
    if (!f) return nullptr;
    const bool written = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && written ? inputpath.c_str() : nullptr;
}
