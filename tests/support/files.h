// Whole files for tests that make, spoil and compare them, and OpenAL Soft's configuration file.
#pragma once

#include <string>

// The file's bytes; "" when it cannot be read.
std::string ReadBytes(const std::string &path);

// Replaces the file with `bytes`.
void WriteBytes(const std::string &path, const std::string &bytes);

// An OpenAL Soft configuration naming `driver` as the only output, written into `dir`; returns
// its path, the value to give ALSOFT_CONF. "null" mixes to nowhere, a made-up name finds no
// device at all, and "wave" writes the mix to `wavfile`.
std::string SoundConfig(const std::string &dir, const std::string &driver,
                        const std::string &wavfile = "");
