// Whole files for tests that make, spoil and compare them, and OpenAL Soft's configuration file.
#include "tests/support/files.h"

#include <fstream>
#include <iterator>

std::string ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string SoundConfig(const std::string &dir, const std::string &driver,
                        const std::string &wavfile)
{
    const std::string path = dir + "/alsoft.conf";
    std::string text = "[general]\ndrivers=" + driver + "\n";
    if (!wavfile.empty()) text += "[wave]\nfile=" + wavfile + "\n";
    WriteBytes(path, text);
    return path;
}
