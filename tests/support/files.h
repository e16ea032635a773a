// Whole files for tests that make, spoil and compare them, what a command prints, and OpenAL
// Soft's configuration file.
#pragma once

#include <string>

// The file's bytes; "" when it cannot be read.
std::string ReadBytes(const std::string &path);

// A shell command's standard output; "" when it cannot run or fails.
std::string CommandOutput(const std::string &command);

// Replaces the file with `bytes`.
void WriteBytes(const std::string &path, const std::string &bytes);

// An OpenAL Soft configuration naming `driver` as the only output, written into `dir`; returns
// its path, the value to give ALSOFT_CONF. "null" mixes to nowhere, a made-up name finds no
// device at all, and "wave" writes the mix to `wavfile`.
std::string SoundConfig(const std::string &dir, const std::string &driver,
                        const std::string &wavfile = "");
