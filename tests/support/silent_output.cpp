// A silent output for the OpenAL Soft layer: its null device, which mixes in real time.
#include "tests/support/silent_output.h"

#include <stdlib.h>

#include "tests/support/files.h"

void OpenSilentOutput(const std::string &dir)
{
    setenv("ALSOFT_CONF", SoundConfig(dir, "null").c_str(), 1);
}

void CloseSilentOutput() {}
