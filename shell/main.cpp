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
#include "shell/layout.h"
#include "shell/loop.h"
#include "shell/measure.h"
#include "shell/platform.h"
#include "shell/startup.h"

namespace
{

std::atomic<bool> escpressed{false};   // Esc went down, however briefly
std::atomic<bool> closeclicked{false}; // the window's close button was clicked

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
void EnterGraphicsMode()
{
    set_color_depth(32);
    if (EnterDesktopSize()) return;
    if (set_gfx_mode(GFX_AUTODETECT_FULLSCREEN, screenwidth, screenheight, 0, 0) == 0) return;
    for (const int *driver = WindowDrivers(); *driver; driver++)
        if (set_gfx_mode(*driver, screenwidth, screenheight, 0, 0) == 0) {
            set_window_title(WINDOWTITLE);
            return;
        }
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

// The library calls this from its own thread; the loop sees it where it sees Esc, so closing
// the window ends the game exactly as Esc does.
void CloseClicked()
{
    closeclicked = true;
}

bool QuitRequested()
{
    return key[KEY_ESC] || escpressed || closeclicked || RunIsOver();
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
    init_sound();
    MeasureMark("sounds loaded");
    if (install_keyboard() != 0) Fail("cannot install the keyboard handler", allegro_error);
    keyboard_lowlevel_callback = WatchEsc;
    set_close_button_callback(CloseClicked);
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
