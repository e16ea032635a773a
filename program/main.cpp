// Program entry: start-up, the main loop and shutdown.
#include <allegro.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "audio/sound.h"
#include "base/assets.h"
#include "base/backbuf.h"
#include "base/datafolder.h"
#include "base/layout.h"
#include "base/loop.h"
#include "base/pad.h"
#include "base/platform.h"
#include "program/measure.h"
#include "program/startup.h"
#include "scene/captions.h"
#include "scene/endseq.h"
#include "scene/tickframe.h"

namespace
{

constexpr int TIMERPERIOD = 39772; // BPS_TO_TIMER(30): the library's units for 30 per second
constexpr int IDLEMS = 3;          // nap while no tick is pending
constexpr char WINDOWTITLE[] = "QUIBBERZAP";

// Reports a start-up failure the player can act on and leaves without drawing anything.
[[noreturn]] void Fail(const char *what, const char *detail)
{
    ShowStartupFailure((std::string(what) + ": " + detail).c_str());
    release_sound();
    std::exit(EXIT_FAILURE);
}

// A display bigger than 1024x768 is taken whole at its own size, and the picture scaled to fill
// it: asked for 1024x768 there, the X11 driver shows a small island in the middle of a black
// screen instead of switching. Smaller or unknown displays are asked for 1024x768.
bool EnterDesktopSize()
{
    int w = 0, h = 0;
    if (get_desktop_resolution(&w, &h) != 0) return false;
    if (w < screenwidth || h < screenheight || (w == screenwidth && h == screenheight))
        return false;
    return set_gfx_mode(GFX_AUTODETECT_FULLSCREEN, w, h, 0, 0) == 0;
}

// Full screen at 32 bits, or a window of the picture's size where full screen is refused.
bool SetGraphicsMode()
{
    set_color_depth(32);
    if (EnterDesktopSize()) return true;
    if (set_gfx_mode(GFX_AUTODETECT_FULLSCREEN, screenwidth, screenheight, 0, 0) == 0) return true;
    for (const int *driver = WindowDrivers(); *driver; driver++)
        if (set_gfx_mode(*driver, screenwidth, screenheight, 0, 0) == 0) {
            set_window_title(WINDOWTITLE);
            return true;
        }
    return false;
}

void EnterGraphicsMode()
{
    if (!SetGraphicsMode())
        Fail("cannot set the 1024x768 32-bit graphics mode, full screen or windowed",
             allegro_error);
    WatchScreen();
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

// The library, then the game's own folder: a shortcut or a launcher may start it elsewhere, and
// the sounds that load next are read from there.
bool StartLibrary()
{
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) == 0) {
        EnterDataFolder();
        return true;
    }
    // No display to open: the sound system is not started yet, so there is nothing to free.
    const std::string why = "cannot start the graphics library for the 1024x768 32-bit "
                            "display: " +
                            WhyNoDisplay();
    ShowStartupFailure(why.c_str());
    return false;
}

void InstallKeyboard()
{
    if (install_keyboard() != 0) Fail("cannot install the keyboard handler", allegro_error);
    keyboard_lowlevel_callback = WatchEsc;
    set_close_button_callback(CloseClicked);
}

void StartClock()
{
    if (install_timer() != 0 || install_int_ex(ticker, TIMERPERIOD) != 0)
        Fail("cannot install the 30 Hz timer", allegro_error);
}

void Nap()
{
    rest(IDLEMS);
}

// One logic tick and one frame as the loop runs them; only the measuring build counts them.
// The pad presses its keys first, so the tick reads them as it reads the keyboard's.
void Logic()
{
    MeasureTickStart();
    PollPad();
    DoLogic();
    MeasureTickDone();
}

void Frame()
{
    if (ScreenLost()) MarkAllDirty();
    DrawEverything();
    MeasureFrameDone();
}

// The loop ends when the player quits or the end sequence is over.
bool RunEnds()
{
    return QuitRequested() || RunIsOver();
}

bool CaptionsShown()
{
    return captions;
}

} // namespace

int main()
{
    MeasureMark("main");
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    OfferCaptions({SetCaptions, ToggleCaptions, CaptionsShown});
    if (!StartUp({StartLibrary, init_sound, InstallKeyboard, EnterGraphicsMode, LoadPictures,
                  ShowDesktop, StartClock, MeasureMark}))
        return EXIT_FAILURE;

    RunMainLoop({RunEnds, Nap, Logic, Frame});

    release_sound();
    MeasureReport();
    return 0;
}
END_OF_MAIN()
