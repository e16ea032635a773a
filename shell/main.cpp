// Program entry: start-up, the main loop and shutdown.
#include <allegro.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "audio/sound.h"
#include "scene/endseq.h"
#include "scene/frame.h"
#include "shell/assets.h"
#include "shell/backbuf.h"
#include "shell/datafolder.h"
#include "shell/layout.h"
#include "shell/loop.h"
#include "shell/measure.h"
#include "shell/platform.h"
#include "shell/startup.h"

namespace
{

std::atomic<bool> escpressed{false}; // Esc went down, however briefly

constexpr int TIMERPERIOD = 39772; // BPS_TO_TIMER(30): the library's units for 30 per second
constexpr int IDLEMS = 3;          // nap while no tick is pending

// Reports a start-up failure the player can act on and leaves without drawing anything.
[[noreturn]] void Fail(const char *what, const char *detail)
{
    ShowStartupFailure((std::string(what) + ": " + detail).c_str());
    release_sound();
    std::exit(EXIT_FAILURE);
}

// Full screen at 32 bits, or a window of the same size where full screen is refused.
void EnterGraphicsMode()
{
    set_color_depth(32);
    if (set_gfx_mode(GFX_AUTODETECT_FULLSCREEN, screenwidth, screenheight, 0, 0) == 0) return;
    for (const int *driver = WindowDrivers(); *driver; driver++)
        if (set_gfx_mode(*driver, screenwidth, screenheight, 0, 0) == 0) return;
    Fail("cannot set the 1024x768 32-bit graphics mode, full screen or windowed", allegro_error);
}

// When no system driver starts, the library usually leaves its error text empty; the display
// it was pointed at is then what the player needs to hear about.
std::string WhyNoDisplay()
{
    if (allegro_error[0]) return allegro_error;
    const char *display = std::getenv("DISPLAY");
    if (!display || !display[0]) return "no X display (DISPLAY is not set)";
    return std::string("cannot open the X display \"") + display + "\"";
}

void LoadPictures()
{
    if (!CreateBuffers()) Fail("cannot create the back buffer", "out of memory");
    if (const char *bad = LoadImages())
        Fail("cannot load image (missing, unreadable or of the wrong size)", bad);
}

// The loop looks at the keys 30 times a second; a tap shorter than that would slip between two
// looks, so the keyboard handler remembers any Esc press for it.
void WatchEsc(int scancode)
{
    if (scancode == KEY_ESC) escpressed = true;
}

bool QuitRequested()
{
    return key[KEY_ESC] || escpressed || RunIsOver();
}

void Nap()
{
    rest(IDLEMS);
}

// One logic tick and one frame as the loop runs them; only the measuring build counts them.
void Logic()
{
    MeasureTickStart();
    DoLogic();
    MeasureTickDone();
}

void Frame()
{
    DrawEverything();
    MeasureFrameDone();
}

} // namespace

int main()
{
    MeasureMark("main");
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
        // No display to open: the sound system is not started yet, so there is nothing to free.
        const std::string why = "cannot start the graphics library for the 1024x768 32-bit "
                                "display: " +
                                WhyNoDisplay();
        ShowStartupFailure(why.c_str());
        return EXIT_FAILURE;
    }
    MeasureMark("allegro started");
    EnterDataFolder();
    init_sound();
    MeasureMark("sounds loaded");
    if (install_keyboard() != 0) Fail("cannot install the keyboard handler", allegro_error);
    keyboard_lowlevel_callback = WatchEsc;
    EnterGraphicsMode();
    MeasureMark("screen open");
    LoadPictures();
    MeasureMark("images loaded");
    ShowDesktop();
    if (install_timer() != 0 || install_int_ex(ticker, TIMERPERIOD) != 0)
        Fail("cannot install the 30 Hz timer", allegro_error);
    MeasureMark("clock started");

    RunMainLoop({QuitRequested, Nap, Logic, Frame});

    release_sound();
    MeasureReport();
    return 0;
}
END_OF_MAIN()
