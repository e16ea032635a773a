// Runs a fuzz target over saved inputs without libFuzzer: every file named, and every file in
// every folder named, once each. The suite runs the crashes found so far and the seeds this way.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

static bool Run(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    std::printf("%s (%zu bytes)\n", file.c_str(), bytes.size());
    std::fflush(stdout); // named before a crash, not lost in the buffer with it
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return true;
}

int main(int argc, char **argv)
{
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    bool ok = true;
    int inputs = 0;
    for (int i = 1; i < argc; i++) {
        std::error_code err;
        if (!fs::is_directory(argv[i], err)) {
            ok = Run(argv[i]) && ok;
            inputs++;
            continue;
        }
        for (const fs::directory_entry &e : fs::directory_iterator(argv[i]))
            if (e.is_regular_file() && e.path().filename() != ".gitkeep") {
                ok = Run(e.path()) && ok;
                inputs++;
            }
    }
    std::printf("%d inputs\n", inputs);
    return ok && inputs > 0 ? 0 : 1;
}
