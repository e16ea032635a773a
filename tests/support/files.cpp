// Whole files for tests that make, spoil and compare them, and OpenAL Soft's configuration file.
#include "tests/support/files.h"

#include <cstdio>
#include <fstream>
#include <iterator>

std::string ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing file leaves the stream failed, so the iterators are equal at once and the result
    // is "".
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string &path, const std::string &bytes)
{
    // The temporary stream creates or truncates the file; a failure to open is not reported.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string SoundConfig(const std::string &dir, const std::string &driver,
                        const std::string &wavfile)
{
    const std::string path = dir + "/alsoft.conf";
    std::string text = "[general]\ndrivers=" + driver + "\n";
    // The [wave] section is written only when a file is named, for the "wave" driver.
    if (!wavfile.empty()) text += "[wave]\nfile=" + wavfile + "\n";
    WriteBytes(path, text);
    return path;
}

std::string CommandOutput(const std::string &command)
{
    std::string out;
    FILE *p = popen(command.c_str(), "r");
    if (!p) return out;
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, p)) > 0;)
        out.append(chunk, n);
    // Output already read is thrown away when the command exits non-zero, so a failing command
    // always gives "".
    return pclose(p) == 0 ? out : "";
}
