// A silent output for the Allegro layer: ALSA's null device, under a private display, since on
// Linux Allegro only loads its sound drivers and mixes under its X11 system driver.
#include "tests/support/silent_output.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <memory>

#include "tests/support/display.h"
#include "tests/support/files.h"

static std::unique_ptr<VirtualDisplay> display; // Allegro's X11 display while the output is open

// ALSA and Allegro read their settings from HOME. The null device takes every period at once;
// periods of 441 frames, one each pass of the driver's 10 ms loop, keep the mixing in real time.
void OpenSilentOutput(const std::string &dir)
{
    display = std::make_unique<VirtualDisplay>();
    ASSERT_TRUE(display->ok());
    setenv("DISPLAY", display->name().c_str(), 1);
    setenv("HOME", dir.c_str(), 1);
    WriteBytes(dir + "/.asoundrc", "pcm.!default { type null }\n");
    WriteBytes(dir + "/.allegrorc", "[sound]\nalsa_fragsize = 441\n");
    ASSERT_EQ(install_allegro(SYSTEM_AUTODETECT, &errno, atexit), 0);
}

// Allegro lets go of the display before its server stops.
void CloseSilentOutput()
{
    allegro_exit();
    display.reset();
}
